#pragma once

#include "WindowKeys.h"

#include <QByteArray>
#include <QList>

/// The place in the page's template where the tables go.
inline constexpr char KeyTablesMarker[] = "<!-- key tables -->";

/// `pageTemplate` with a heading and a table for each window put at its marker; empty
/// when the template has no marker.
QByteArray keyboardPage(const QByteArray& pageTemplate, const QList<WindowKeys>& windows);

/// The windows and keys the tables of a page made by keyboardPage list, read back from
/// its HTML (or from the text a help viewer makes of it).
QList<WindowKeys> keyTablesOf(const QString& pageHtml);

#pragma once

#include <QString>

#include <optional>

/// A place inside the help file: the page's path within the file ("folder/page.html",
/// never with a leading slash, never leaving the file) and the anchor on it, if any.
struct HelpLocation {
    QString path;
    QString fragment;
    bool operator==(const HelpLocation&) const = default;
};

/// The longest path the help file's directory can hold; longer links cannot name a page.
inline constexpr int MaxHelpPathLength = 512;

/// Resolves a link found on the page `fromPage` (a path inside the file, empty for the
/// contents) to a place inside the help file. Links that would leave the file are refused:
/// any scheme (http:, file:, mailto:, javascript:, a drive letter, ms-its: to another file),
/// absolute and network paths, ".." past the top, control characters, and paths too long
/// for the file to hold. A link that is only an anchor stays on `fromPage`.
std::optional<HelpLocation> resolveHelpLink(const QString& fromPage, const QString& link);

/// True when `path` is already a clean path inside the file, as resolveHelpLink makes them.
bool isCleanHelpPath(const QString& path);

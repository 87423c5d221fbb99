#pragma once

#include "core/Services.h"
#include "content/ContentLoader.h"
#include "core/Settings.h"

#include <QVector>
#include <QWidget>

class QLabel;
struct ContentTables;

/// The splash window shown while the content files load. Its progress label names each
/// file as it is loaded.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    /// The load step: writes the version and product labels and resets the content tables.
    frmSplash(Services services, ContentTables& tables, const Settings& settings, QString contentPassword,
              QWidget* parent = nullptr);

    /// Loads every content file into the tables, showing each step in the progress label.
    /// Returns how each file went, so that files which lost rows can be named afterwards.
    QVector<ContentFileOutcome> GetFile();
    /// True when the user chose Abort in an error dialog while loading.
    bool programEnded() const { return m_programEnded; }

    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblProductName() const { return m_lblProductName; }
    QLabel* Label1() const { return m_label1; }

private:
    void showProgress(const QString& text);

    Services m_services;
    ContentTables& m_tables;
    const Settings& m_settings;
    QString m_contentPassword;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblProductName = nullptr;
    QLabel* m_label1 = nullptr;
    bool m_programEnded = false;
};

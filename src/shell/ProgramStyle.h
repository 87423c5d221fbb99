#pragma once

#include <QString>

class QApplication;

/// The program's one stylesheet, kept as a resource.
QString programStyleSheet();

/// Gives the whole program its stylesheet; windows carry no sheets of their own.
void applyProgramStyle(QApplication& app);

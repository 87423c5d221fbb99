#pragma once

#include "session/AppContext.h"
#include "session/HintPosition.h"

class QWidget;
class frmPDF;

/// The hint flow: makes sure a reader and a whole booklet are there (offering the
/// reader's installer or the download where they are not, and deleting a damaged
/// booklet), then opens `viewer` at the hint's page with its rectangle marked.
/// `caller` is the window that asked; it owns the download window while it is open.
void ShowBookletHint(const AppContext& context, QWidget* caller, frmPDF& viewer, const HintPosition& hint);

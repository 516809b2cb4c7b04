#include "frontend/shell/page_sheet.h"

namespace frontend {

PageSheet::PageSheet(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);  // a page larger than it needs fills the sheet
}

QSize PageSheet::sizeHint() const {
  const QWidget* page = widget();
  const QSize needed = page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize(0, 0);
  return needed + QSize(2 * frameWidth(), 2 * frameWidth());
}

}  // namespace frontend

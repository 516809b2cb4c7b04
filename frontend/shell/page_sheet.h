#pragma once
// A tab sheet of the main window: it holds the tab's page and scrolls it when the window, kept
// inside a small screen, cannot give the page the room its layout needs (a large desktop font).
#include <QScrollArea>

namespace frontend {

class PageSheet : public QScrollArea {
 public:
  explicit PageSheet(QWidget* parent);

  // The room the page needs whole, without scroll bars: what the window grows to when it can.
  QSize sizeHint() const override;
};

}  // namespace frontend

#include "platform/gui/window_placement.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "platform/gui/toolkit_icon.h"

namespace platform {
namespace {

// Places its window each time the window is about to be shown (not when the window system
// shows it again after a minimise).
class PlaceWhenShown : public QObject {
 public:
  PlaceWhenShown(QWidget& window, Centre centre) : QObject(&window), window_(window), centre_(centre) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) Place();
    return false;
  }

 private:
  void Place() {
    const QWidget* owner = window_.parentWidget();
    const QWidget* over = centre_ == Centre::kOnOwner && owner ? owner->window() : nullptr;
    if (over && !over->isVisible()) over = nullptr;
    const QRect available = AvailableArea(over ? over : &window_);
    QSize frame = window_.frameGeometry().size();
    // Until the window manager has framed the window, its frame is taken to be its owner's.
    if (over && window_.frameGeometry() == window_.geometry()) {
      frame += over->frameGeometry().size() - over->geometry().size();
    }
    // A window made larger than a small screen (a large font) gives up what its layout can spare.
    const QSize border = frame - window_.size();
    const QSize fitted = window_.size().boundedTo(available.size() - border);
    if (fitted != window_.size()) {
      window_.resize(fitted);
      frame = window_.size() + border;
    }
    window_.move(CentredFrame(over ? over->frameGeometry() : available, frame, available).topLeft());
  }

  QWidget& window_;
  Centre centre_;
};

}  // namespace

QRect FrameInside(const QRect& frame, const QRect& available) {
  QRect inside = frame;
  if (inside.right() > available.right()) inside.moveRight(available.right());
  if (inside.bottom() > available.bottom()) inside.moveBottom(available.bottom());
  if (inside.left() < available.left()) inside.moveLeft(available.left());
  if (inside.top() < available.top()) inside.moveTop(available.top());
  return inside;
}

QRect CentredFrame(const QRect& over, const QSize& frameSize, const QRect& available) {
  QRect frame(QPoint(0, 0), frameSize);
  frame.moveCenter(over.center());
  return FrameInside(frame, available);
}

QSize ScaledForFont(const QSize& designed, const QFontMetrics& metrics) {
  // The design font's letters are 6 pixels wide on average and its lines 13 pixels high.
  constexpr double kDesignLetter = 6.0;
  constexpr double kDesignLine = 13.0;
  const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const double letter = metrics.horizontalAdvance(alphabet) / double(alphabet.size());
  return QSize(qRound(designed.width() * letter / kDesignLetter), qRound(designed.height() * metrics.height() / kDesignLine));
}

int CaptionWidth(const QWidget& window) {
  // Window managers often draw captions bold, and with a margin at either end of the bar.
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The icon, minimise, maximise and close buttons, each about a line of the font wide and
  // with some space between them, and the margins.
  constexpr int kButtonLines = 6;
  const int wanted = metrics.horizontalAdvance(window.windowTitle()) + kButtonLines * metrics.height();
  return std::min(wanted, AvailableArea(&window).width());
}

QRect AvailableArea(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void OpenCentred(QWidget& window, Centre centre) {
  window.setWindowIcon(ToolkitIcon());
  window.installEventFilter(new PlaceWhenShown(window, centre));
}

}  // namespace platform

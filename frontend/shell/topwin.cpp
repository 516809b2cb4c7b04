#include "frontend/shell/topwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/core/busy_cursor.h"
#include "frontend/core/front_end.h"
#include "frontend/core/help.h"
#include "frontend/core/launcher.h"
#include "frontend/core/message_boxes.h"
#include "frontend/core/report_receiving.h"
#include "frontend/core/scoped_increment.h"
#include "frontend/shell/page_sheet.h"
#include "frontend/shell/start_up.h"
#include "platform/face/frame_guard.h"
#include "platform/gui/guarded_connect.h"
#include "platform/gui/toolkit_icon.h"
#include "platform/gui/window_placement.h"

namespace frontend {
Ttopwin::Ttopwin(FrontEnd& frontEnd, PageRegistry pages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      frontEnd_(frontEnd),
      pages_(std::move(pages)),
      tabs_(new QTabWidget(this)),
      menus_(std::make_unique<PopupMenus>(frontEnd, this)) {
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setWindowIcon(platform::ToolkitIcon());
  // The designed size at the desktop's font; it grows to what its pages need.
  setFixedSize(platform::ScaledForFont(QSize(kWidth, kHeight), fontMetrics()).boundedTo(Room()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  for (int index = 0; index < kTabCount; ++index) {
    auto* sheet = new PageSheet(tabs_);
    sheets_.push_back(sheet);
    tabs_->addTab(sheet, QString::fromUtf8(Tab(index).caption));
  }
  platform::Connect(tabs_, &QTabWidget::currentChanged, [this](int index) { TabChanged(index); });

  frontEnd_.mainWindow = this;
  frontEnd_.mainMenus = menus_.get();
  frontEnd_.shownTab = [this] { return CurrentTab(); };
  endpoint_ = std::make_unique<ReportEndpoint>(
      [this](const platform::ReportRequest& request) {
        return ReceiveReport(frontEnd_, request, [this] { RestoreFromNotice(); });
      },
      kMainCaption);
  if (!endpoint_->listening()) std::fputs("vantrelw: tool reports cannot be received\n", stderr);
  frontEnd_.notifyTargets.SetMain(endpoint_->number());

  SelectMainTab(frontEnd_.settings.main.currentTab);
  qApp->installEventFilter(this);
  platform::Connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start(kTimerMs);
}

Ttopwin::~Ttopwin() {
  timer_.stop();
  if (qApp) qApp->removeEventFilter(this);
  FreePage();
  if (frontEnd_.mainWindow == this) {
    frontEnd_.mainWindow = nullptr;
    frontEnd_.mainMenus = nullptr;
    frontEnd_.shownTab = nullptr;
  }
  frontEnd_.notifyTargets.SetMain(0);
}

int Ttopwin::CurrentTab() const { return tabs_->currentIndex(); }

void Ttopwin::PlaceWindow() {
  const MainSettings& main = frontEnd_.settings.main;
  const QRect available = platform::AvailableArea(this);
  QRect frame = platform::CentredFrame(available, size() + FrameAllowance(), available);
  // Where it was left, as far as the screen it opens on now shows it whole.
  if (main.x != kUnsetPosition) frame.moveLeft(main.x);
  if (main.y != kUnsetPosition) frame.moveTop(main.y);
  move(platform::FrameInside(frame, available).topLeft());
}

QSize Ttopwin::FrameAllowance() const {
  const QSize frame = frameGeometry().size() - size();
  if (!frame.isNull()) return frame;
  // Not framed yet (the window manager adds the frame once the window is mapped): room for a
  // title bar and borders is kept, rather too much than too little, so that the window need
  // not shrink once it has its frame.
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  return QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 2 * border);
}

QSize Ttopwin::Room() const { return platform::AvailableArea(this).size() - FrameAllowance(); }

void Ttopwin::FitPage() {
  // The page just made whole in its sheet, and every tab caption whole.
  QSize needed = tabs_->sizeHint();
  needed.setWidth(std::max(needed.width(), tabs_->tabBar()->sizeHint().width() + kTabBarSlack));
  const QMargins margins = layout()->contentsMargins();
  needed += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QSize fitted = size().expandedTo(needed).boundedTo(Room());
  if (fitted == size()) return;
  setFixedSize(fitted);
  if (shown_) move(platform::FrameInside(frameGeometry(), platform::AvailableArea(this)).topLeft());
}

void Ttopwin::SelectMainTab(int index) {
  if (index < 0 || index >= kTabCount) return;
  if (tabs_->currentIndex() == index) {
    if (!page_ && changing_ == 0) CreateTabForm(index);
    return;
  }
  tabs_->setCurrentIndex(index);
}

void Ttopwin::SetPendingCommand(const std::string& command) {
  pendingCommand_ = command;
  if (!command.empty()) SelectMainTab(kCommandTab);
}

void Ttopwin::TabChanged(int index) {
  if (changing_ != 0) return;
  ScopedIncrement scope(changing_);
  BusyCursor busy;
  FreePage();
  CreateTabForm(index);
}

void Ttopwin::CreateTabForm(int index) {
  frontEnd_.helpContext = Tab(index).helpContext;
  PageSheet* sheet = sheets_[static_cast<size_t>(index)];
  page_ = pages_.Make(index, PageContext{frontEnd_, *menus_}, sheet);
  sheet->setWidget(page_.get());
  page_->show();
  FitPage();
  page_->FocusFirstControl();
  frontEnd_.frameRateRequest = false;
}

void Ttopwin::FreePage() {
  if (!page_) return;
  page_->SaveSettings();
  page_.reset();
}

void Ttopwin::Tick() {
  if (const std::optional<int> request = frontEnd_.requests.Take()) CarryOut(*request);
  if (!pendingCommand_.empty()) {
    const std::string command = pendingCommand_;
    pendingCommand_.clear();
    const RunOutcome outcome = RunCommand(frontEnd_, "", command, CommandOrigin::StartUp);
    if (consoleMode_ && outcome.startError != 0) {
      pendingCommandFailed_ = true;
      frontEnd_.requests.Post(kRequestClose);
    }
  }
}

void Ttopwin::CarryOut(int request) {
  switch (request) {
    case kRequestClose: close(); return;
    case kRequestRefreshFiles:
      if (page_) page_->RefreshFileLists();
      return;
    case kRequestHelp: ShowTabHelp(frontEnd_); return;
    default:
      if (request >= 0 && request < kTabCount) SelectMainTab(request);
  }
}

void Ttopwin::RestoreFromNotice() { frontEnd_.RestoreMainWindow(); }

void Ttopwin::setVisible(bool visible) {
  if (visible && !shown_) {
    CreateTabForm(CurrentTab());
    PlaceWindow();
  }
  QWidget::setVisible(visible);
}

void Ttopwin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  changing_ = 0;
  frontEnd_.ShowPrompt();
}

void Ttopwin::closeEvent(QCloseEvent* event) {
  if (QApplication::activeModalWidget() != nullptr) {
    ErrorBox(frontEnd_, "Error, cannot close now.");
    event->ignore();
    return;
  }
  if (page_ && !page_->MayClose()) {
    event->ignore();
    return;
  }
  for (const auto& guard : closeGuards_) {
    if (!guard()) {
      event->ignore();
      return;
    }
  }
  timer_.stop();
  FreePage();
  frontEnd_.interpreter().CloseWindows();
  for (const auto& action : closeActions_) action();
  // The frame's top-left corner, where PlaceWindow puts it again.
  frontEnd_.settings.main.x = x();
  frontEnd_.settings.main.y = y();
  frontEnd_.settings.main.currentTab = CurrentTab();
  hide();
  int error = 0;
  if (!settingsPath_.empty() && !SaveSettingsFile(settingsPath_, frontEnd_.settings, &error)) {
    std::fprintf(stderr, "vantrelw: the settings could not be written to %s: %s\n", settingsPath_.c_str(),
                 error == EINVAL ? "it is not a settings file, and is left as it was" : std::strerror(error));
    settingsSaveFailed_ = true;
  }
  event->accept();
}

bool Ttopwin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F1) {
    frontEnd_.requests.Post(kRequestHelp);
    return true;
  }
  if (key >= Qt::Key_F2 && key <= Qt::Key_F9) {
    frontEnd_.requests.Post(key - Qt::Key_F2);
    return true;
  }
  return false;
}

}  // namespace frontend

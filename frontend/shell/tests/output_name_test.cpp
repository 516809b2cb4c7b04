// What a person types as a tool page's output name, folder included, stays through tab changes
// and into the settings file; the next input highlighted keeps the folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frontend/core/front_end.h"
#include "frontend/core/ini_file.h"
#include "frontend/core/settings_file.h"
#include "frontend/core/tests/frontend_test_support.h"
#include "frontend/shell/page_registry.h"
#include "frontend/shell/topwin.h"
#include "testsupport/scratch_directory.h"

using namespace frontend;

namespace {

struct OutputPage {
  int tab;
  const char* edit;
  const char* inputList;     // the list whose highlighted file the output follows
  const char* inputs[2];     // the remembered input, then another one
  const char* extension;     // of the outputs proposed for them
  std::function<std::string&(Settings&)> outputName;
};

const OutputPage kPages[] = {
    {kVantTab, "vantout", "vantfile", {"clip.bmp", "other.bmp"}, "vnt",
     [](Settings& s) -> std::string& { return s.compress.outputName; }},
    {kMixerTab, "mixout", "mixvntfile", {"clip.vnt", "other.vnt"}, "vnt",
     [](Settings& s) -> std::string& { return s.mix.outputName; }},
    {kGraphicsTab, "toflicout", "toflicfile", {"clip.bmp", "other.bmp"}, "bmp",
     [](Settings& s) -> std::string& { return s.graphics.outputName; }},
    {kSoundTab, "towavout", "towavfile", {"clip.wav", "other.wav"}, "wav",
     [](Settings& s) -> std::string& { return s.sound.outputName; }},
};

class TypedOutputNames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frontend_testing::EnsureApplication()); }

  // Every page's lists in the folder "in", on the remembered input; the Mixer's sound on a WAV.
  void PrepareSettings(FrontEnd& frontEnd, const OutputPage& page) {
    const std::string in = scratch_.File("in");
    std::filesystem::create_directories(in);
    for (const char* name : {"clip.bmp", "other.bmp", "clip.vnt", "other.vnt", "other.wav"}) {
      std::ofstream(scratch_.File("in/" + std::string(name))) << "x";
    }
    frontend_testing::WriteSquareWave(scratch_.File("in/clip.wav"));
    Settings& s = frontEnd.settings;
    s.main.directory = s.command.directory = scratch_.path();
    s.compress.directory = s.graphics.directory = s.sound.directory = in;
    s.mix.vantDirectory = s.mix.waveDirectory = in;
    s.compress.filename = s.graphics.filename = s.sound.filename = s.mix.vantFilename = page.inputs[0];
    s.mix.waveFilename = "clip.wav";
    s.main.currentTab = page.tab;
  }

  QLineEdit* Edit(Ttopwin& topwin, const OutputPage& page) {
    return topwin.currentPage() ? topwin.currentPage()->findChild<QLineEdit*>(page.edit) : nullptr;
  }

  testsupport::ScratchDirectory scratch_;
};

TEST_F(TypedOutputNames, StayThroughTabChangesIntoTheSettingsFileAndTheFolderStaysForTheNextInput) {
  for (const OutputPage& page : kPages) {
    const std::string extension = std::string(".") + page.extension;
    for (const std::string& folder : {std::string("out/"), scratch_.File("elsewhere") + "/"}) {
      SCOPED_TRACE(std::string(page.edit) + " " + folder);
      frontend_testing::FakeStarter starter;
      FrontEnd frontEnd(starter);
      PrepareSettings(frontEnd, page);
      const std::string settingsPath = scratch_.File("config/Vantrel.INI");
      const std::string typed = folder + "demo" + extension;
      {
        Ttopwin topwin(frontEnd, StandardPages());
        topwin.SetSettingsPath(settingsPath);
        topwin.show();
        ASSERT_NE(Edit(topwin, page), nullptr);
        Edit(topwin, page)->setText(QString::fromStdString(typed));
        for (const int other : {kMainTab, kPlayerTab}) {
          topwin.SelectMainTab(other);
          topwin.SelectMainTab(page.tab);
          ASSERT_NE(Edit(topwin, page), nullptr);
          EXPECT_EQ(Edit(topwin, page)->text().toStdString(), typed) << "back from tab " << other;
        }
        topwin.close();
      }
      IniFile file;
      ASSERT_TRUE(file.Load(settingsPath));
      Settings stored;
      ReadSettings(file, stored);
      EXPECT_EQ(page.outputName(stored), typed);

      // Made again from what was stored, the page shows the name; another input keeps the folder.
      Ttopwin topwin(frontEnd, StandardPages());
      topwin.show();
      ASSERT_NE(Edit(topwin, page), nullptr);
      EXPECT_EQ(Edit(topwin, page)->text().toStdString(), typed);
      auto* list = topwin.currentPage()->findChild<QListWidget*>(page.inputList);
      ASSERT_NE(list, nullptr);
      const QList<QListWidgetItem*> others = list->findItems(page.inputs[1], Qt::MatchExactly);
      ASSERT_EQ(others.size(), 1);
      list->setCurrentItem(others[0], QItemSelectionModel::ClearAndSelect);
      EXPECT_EQ(Edit(topwin, page)->text().toStdString(), folder + "other" + extension);
      std::filesystem::remove(settingsPath);
    }
  }
}

}  // namespace

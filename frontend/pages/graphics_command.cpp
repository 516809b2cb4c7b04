#include "frontend/pages/graphics_command.h"

#include "frontend/core/name_parts.h"
#include "frontend/core/text_format.h"
#include "frontend/pages/page_switches.h"
#include "platform/image/picture_formats.h"

namespace frontend {
namespace {

// Type 0 is the input's own format, then the flic, then the series.
constexpr int kFlicType = 1;

// The extensions of the types from the flic on: "flc", then those of the series.
std::vector<std::string> TypeExtensions() {
  std::vector<std::string> extensions = {"flc"};
  for (const platform::PictureFormat* format : platform::PictureFormatsBy(&platform::PictureFormat::output)) {
    extensions.push_back(format->extension);
  }
  return extensions;
}

struct CheckedNumber {
  char letter;
  bool GraphicsSettings::*enabled;
  std::string GraphicsSettings::*text;
};

const CheckedNumber kPaletteNumbers[] = {
    {'Q', &GraphicsSettings::paletteColors, &GraphicsSettings::paletteColorsNum},
    {'I', &GraphicsSettings::paletteStart, &GraphicsSettings::paletteStartNum},
};
const CheckedNumber kFrameNumbers[] = {
    {'F', &GraphicsSettings::frameRateOverride, &GraphicsSettings::frameRateOverrideNum},
    {'S', &GraphicsSettings::start, &GraphicsSettings::startNum},
    {'E', &GraphicsSettings::end, &GraphicsSettings::endNum},
    {'X', &GraphicsSettings::xOffset, &GraphicsSettings::xOffsetNum},
    {'Y', &GraphicsSettings::yOffset, &GraphicsSettings::yOffsetNum},
    {'W', &GraphicsSettings::width, &GraphicsSettings::widthNum},
    {'H', &GraphicsSettings::height, &GraphicsSettings::heightNum},
};

std::string NumberSwitch(const GraphicsSettings& settings, const CheckedNumber& number) {
  return TextSwitch(number.letter, settings.*number.enabled, settings.*number.text);
}

std::string ChoiceSwitch(char letter, int32_t entry) {
  return NumSwitch(letter, entry == 1 || entry == 2, entry);
}

}  // namespace

int GraphicsOutputTypeCount() { return kFlicType + static_cast<int>(TypeExtensions().size()); }

std::vector<std::string> GraphicsOutputTypeCaptions() {
  std::vector<std::string> captions = {"Output as Input Format", "Output as a Flic"};
  for (const platform::PictureFormat* format : platform::PictureFormatsBy(&platform::PictureFormat::output)) {
    captions.push_back(std::string("Output as ") + format->plural);
  }
  return captions;
}

std::string GraphicsOutputExtension(int outputType, const std::string& input) {
  const std::vector<std::string> extensions = TypeExtensions();
  if (outputType >= kFlicType && outputType < kFlicType + static_cast<int>(extensions.size())) {
    return extensions[outputType - kFlicType];
  }
  const std::string extension = ExtensionOf(NamePart(input));
  for (const std::string& known : extensions) {
    // As the input spells it: the output then sits beside the input under a name of its kind.
    if (EqualIgnoringCase(extension, "." + known)) return extension.substr(1);
  }
  return "flc";
}

std::string BuildGraphicsCommand(const GraphicsSettings& s, const GraphicsRun& run) {
  std::string switches;
  for (const CheckedNumber& number : kPaletteNumbers) switches += NumberSwitch(s, number);
  switches += ChoiceSwitch('T', s.halftone);
  switches += ChoiceSwitch('P', s.paletteControl);
  switches += ChoiceSwitch('D', s.windowsColors);
  switches += TextSwitch('U', s.paletteEvery, s.paletteEveryNum);
  switches += PaletteSwitch(s.paletteName, run.listDirectory);
  switches += FlagSwitch('O', s.overwrite);
  for (const CheckedNumber& number : kFrameNumbers) switches += NumberSwitch(s, number);
  return "PicPrW " + run.inputAndOutput + " " + switches;
}

void ResetGraphicsOptions(GraphicsSettings& s) {
  GraphicsSettings defaults;
  defaults.paletteName = kInputPalette;
  s = DefaultsKeepingFiles(s, defaults);
}

}  // namespace frontend

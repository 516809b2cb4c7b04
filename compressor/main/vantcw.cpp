// vantcw: the compressor program.
#include <malloc.h>

#include "compressor/compressor_main.h"
#include "compressor/compressor_switches.h"
#include "platform/system/command_text.h"
#include "platform/system/program_help.h"

int main(int argc, char** argv) {
  // Every frame of a picture series comes in buffers of a frame's size or more, made and freed
  // again: kept in the heap they are reused, where as mappings of their own each would be
  // mapped, zeroed page by page and unmapped again.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  if (auto answered =
          platform::AnswerHelpAndVersion(argc, argv, "vantcw",
                                         platform::HelpText(compressor::CompressorUsageText(),
                                                            compressor::CompressorSwitchValues()))) {
    return *answered;
  }
  return compressor::CompressorMain(platform::BuildCommandText(argc, argv));
}

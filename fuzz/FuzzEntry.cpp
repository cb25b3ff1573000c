// libFuzzer's entry point, for every target.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillarde::fuzz::FuzzInput input(data, size);
  quillarde::fuzz::TestOneInput(input);
  return 0;
}

#include "common/Failure.h"

namespace quillarde {

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
    return message + '.';
  return message;
}

}  // namespace quillarde

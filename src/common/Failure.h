#pragma once
// A failure that ends a command: it carries the message the application's error box shows.

#include <stdexcept>
#include <string>

#include "common/Prompts.h"
#include "platform/CodePage.h"

namespace quillarde {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The error box text: the message, plus a full stop when its last byte is above '.'.
[[nodiscard]] std::string ErrorBoxText(const std::string& message);

// Runs one command; a failure it lets through is shown in the application's error box and the
// program goes on with the next event.
template <class Command>
void RunCommand(Prompts& prompts, Command&& command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    prompts.ApplicationError(ErrorBoxText(std::string("Mémoire insuffisante")));
  } catch (const std::exception& failure) {
    prompts.ApplicationError(ErrorBoxText(failure.what()));
  }
}

}  // namespace quillarde

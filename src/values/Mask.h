#pragma once
// TMask: the wildcard masks of folder filters ("*", "?", "[...]" sets), matched against a
// whole subject.

#include <memory>
#include <string>
#include <string_view>

#include "common/Failure.h"

namespace quillarde {

class EMaskException : public Failure {
 public:
  using Failure::Failure;
};

class TMask {
 public:
  // Compiles the mask; throws EMaskException ("'%s' est un masque incorrect à (%d)").
  explicit TMask(std::string_view mask);
  ~TMask();
  TMask(TMask&&) noexcept;
  TMask& operator=(TMask&&) noexcept;

  [[nodiscard]] bool Matches(std::string_view subject) const;

 private:
  [[nodiscard]] bool MatchesCharacters(std::string_view subject) const;
  template <class Characters>
  void Compile(const Characters& chars, std::string_view mask);
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

// Compiles `mask` afresh and matches it against `subject`.
[[nodiscard]] bool MatchesMask(std::string_view mask, std::string_view subject);

}  // namespace quillarde

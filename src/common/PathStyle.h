#pragma once
// The one place that knows how paths are written: Windows ("\" and drive prefixes such as
// "C:\") or this platform's native form ("/" and no drive prefix).

namespace quillarde {

struct PathStyle {
  char separator = '/';
  bool drivePrefixes = false;

  [[nodiscard]] static constexpr PathStyle Windows() { return {'\\', true}; }
  [[nodiscard]] static constexpr PathStyle Native() {
#ifdef _WIN32
    return Windows();
#else
    return {'/', false};
#endif
  }
  friend constexpr bool operator==(const PathStyle&, const PathStyle&) = default;
};

}  // namespace quillarde

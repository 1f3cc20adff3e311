#pragma once
#include <string>

namespace engine {

// A shared library opened when first needed rather than by the dynamic loader
// at exec: what the first frame does not use should not delay it. Kept open
// for the program's life (its threads and exit handlers may outlive any owner).
class LateLibrary {
  public:
    explicit LateLibrary(const char* file);
    bool ok() const { return handle_ && error_.empty(); }
    // Why the library or one of its functions is missing.
    const std::string& error() const { return error_; }

    // Points `fn` at the library's function `name`; a missing one makes ok() false.
    template <typename F>
    void bind(const char* name, F& fn) {
        fn = reinterpret_cast<F>(find(name));
    }

  private:
    void* find(const char* name);
    const char* file_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine

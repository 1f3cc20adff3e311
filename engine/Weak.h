#pragma once
#include <memory>

namespace engine {

// Everything that may outlive an object holds one of these: it reads as
// empty once the object is gone. Objects hand them out from their life token.
class LifeToken {
  public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> watch() const { return token_; }
    void end() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* p, std::weak_ptr<char> life) : ptr_(p), life_(std::move(life)) {}
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return life_.expired(); }
    bool operator==(const Weak& o) const { return get() == o.get(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine

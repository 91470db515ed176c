// Ref: a reference to a scene object or component that tests as gone once its target is destroyed.
//
// Every SceneObject and Component carries a Lifetime; a Ref watches it. Destroying the target ends
// the lifetime at once, so a Ref never dangles, even if the memory is freed later in the frame.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

namespace eng {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<const char> watch() const { return token_; }

protected:
    void endLifetime() { token_.reset(); }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_) watched_ = target_->watch();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    explicit operator bool() const { return target_ && !watched_.expired(); }
    T* get() const { return *this ? target_ : nullptr; }
    T* operator->() const {
        assert(*this && "use of a destroyed object");
        return get();
    }
    T& operator*() const { return *operator->(); }

    // Two refs are equal when they name the same live target, or are both gone.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* target_ = nullptr;
    std::weak_ptr<const char> watched_;
};

}  // namespace eng

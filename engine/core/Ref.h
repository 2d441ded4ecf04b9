#pragma once
// Ref<T>: a reference to a scene object or component that reads as nothing
// once the object is destroyed or its scene unloaded.
//
// A Ref converts by itself only towards a base class (Ref<Collider> from Ref<BoxCollider>).
// Towards a derived class it takes `ref.as<Derived>()`, which checks the object's type and
// reads as nothing for another type. `->` and `*` on a Ref that reads as nothing throw
// DeadRefError naming the type, instead of following a dangling or null pointer.
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

// Every GameObject and Component owns one token; Refs watch it.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    std::weak_ptr<char> watch() const { return token_; }
    void expire() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

class DeadRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void throwDeadRef(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) watch_ = object->lifeToken().watch();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), watch_(other.watch_) {}

    // The same object as a U when it is one; nothing otherwise (or when it is gone).
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    T* get() const { return (ptr_ && !watch_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        watch_.reset();
    }

private:
    template <class>
    friend class Ref;

    T* live() const {
        T* p = get();
        if (!p) throwDeadRef(typeid(T));
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace engine

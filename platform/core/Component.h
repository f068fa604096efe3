#pragma once
// The roots of the class library's object tree, as thin as the components need:
// a sender type for event closures and an owner link for components.

class TObject {
public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
  explicit TComponent(TComponent *Owner) : owner_(Owner) {}
  TComponent(const TComponent &) = delete;
  TComponent &operator=(const TComponent &) = delete;

  TComponent *Owner() const { return owner_; }

private:
  TComponent *owner_;
};

#pragma once

// Items bought once, for cash or gold, from a required player level on.
class IUnlockable {
 public:
  virtual ~IUnlockable() = default;

  virtual int GetUnlockPriceCash() const = 0;
  virtual void SetUnlockPriceCash(int value) = 0;
  virtual int GetUnlockPriceGold() const = 0;
  virtual void SetUnlockPriceGold(int value) = 0;
  virtual int GetUnlockLVLRequired() const = 0;
  virtual void SetUnlockLVLRequired(int value) = 0;

 protected:
  IUnlockable() = default;
  IUnlockable(const IUnlockable&) = default;
  IUnlockable& operator=(const IUnlockable&) = default;
};

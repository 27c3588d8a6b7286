#pragma once

#include "engine/DateTime.h"

// Items limited by an end date instead of counted.
class IExpirable {
 public:
  virtual ~IExpirable() = default;

  virtual bool GetIsExpirable() const = 0;
  virtual void SetIsExpirable(bool value) = 0;
  virtual engine::DateTime GetExpireDate() const = 0;
  virtual void SetExpireDate(engine::DateTime value) = 0;

 protected:
  IExpirable() = default;
  IExpirable(const IExpirable&) = default;
  IExpirable& operator=(const IExpirable&) = default;
};

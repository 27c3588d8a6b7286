#pragma once

#include "engine/TimeSpan.h"

// One purchase variant of a pickup: a pack of Amount units, or a span of time (Amount 0).
struct VirtualItem {
  int Amount = 0;
  int Price = 0;
  engine::TimeSpan Span;

  // Amount above 0 and at least one of the span's hours, minutes and seconds 0 or less: what the
  // store titles its buy buttons by.
  bool IsAmountItem() const { return Amount > 0 && (Span.Hours() <= 0 || Span.Minutes() <= 0 || Span.Seconds() <= 0); }
};

#pragma once

namespace services::rooms {

// Holds the transport library initialised while any client or server lives; the first
// holder initialises it and the last one deinitialises it.
class EnetLibrary {
 public:
  EnetLibrary();
  ~EnetLibrary();
  EnetLibrary(const EnetLibrary&) = delete;
  EnetLibrary& operator=(const EnetLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace services::rooms

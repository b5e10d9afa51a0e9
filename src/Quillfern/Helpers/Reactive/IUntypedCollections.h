#pragma once
// The untyped faces of the reactive list and dictionary: operations on boxed items, used when
// the item type is not known statically (loading saved data, the developer console). An item
// or key of the wrong type is refused with an error log and changes nothing.

#include "Quillfern/Helpers/Reactive/Boxed.h"

namespace Quillfern::Helpers::Reactive {

class IUntypedList {
 public:
  virtual ~IUntypedList() = default;
  // The index the item was added at, -1 when refused.
  virtual int AddUntyped(const Boxed& item) = 0;
  virtual void InsertUntyped(int index, const Boxed& item) = 0;
  virtual void RemoveUntyped(const Boxed& item) = 0;
  virtual void SetUntyped(int index, const Boxed& item) = 0;
  virtual Boxed GetUntyped(int index) const = 0;
  virtual int IndexOfUntyped(const Boxed& item) const = 0;
  virtual bool ContainsUntyped(const Boxed& item) const = 0;
};

class IUntypedDictionary {
 public:
  virtual ~IUntypedDictionary() = default;
  virtual void AddUntyped(const Boxed& key, const Boxed& value) = 0;
  virtual void SetUntyped(const Boxed& key, const Boxed& value) = 0;
  // The value under the key; empty for a missing key or a key of the wrong type.
  virtual Boxed GetUntyped(const Boxed& key) const = 0;
  virtual void RemoveUntyped(const Boxed& key) = 0;
  virtual bool ContainsUntyped(const Boxed& key) const = 0;
};

}  // namespace Quillfern::Helpers::Reactive

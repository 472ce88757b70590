// The rules the object's store keeps after every routine, checked on the RunData the emulated host
// allocated for it: stored names non-empty and unique; every ownedMenus entry a menu that the DLL
// itself made (CreatePopupMenu or CreateMenu, as the call spy saw them) with a non-empty name; no
// name, record table or last-event name that lives in freed memory; and no bank slot or listed
// brush or bitmap that has been released.
//
//     StoreInvariants store;
//     obj.act(...);
//     EXPECT_TRUE(store.hold(obj, spy));
//
// The menus made are learnt from the spy's records: `hold` takes in the records the spy holds,
// and a test that clears the spy between checks calls `take` before each spy.clear(). Taking the
// same records twice does no harm.
#pragma once

#include "call_spy.h"
#include "hosted_object.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tarnwick::test {

class StoreInvariants {
  public:
    // Takes in the menus the DLL made among the records the spy holds now.
    void take(const host::CallSpy& spy);

    // Every rule the object's store breaks now, one line each naming the record; empty when the
    // store is consistent. An object that has ended has no store and breaks nothing.
    std::vector<std::string> broken(const host::HostedObject& object) const;

    // take(spy), then broken(object) as a GoogleTest assertion that lists what is broken.
    ::testing::AssertionResult hold(const host::HostedObject& object, const host::CallSpy& spy);

    bool made(HMENU menu) const { return made_.count(menu) != 0; }

  private:
    std::set<HMENU> made_;
};

}  // namespace tarnwick::test

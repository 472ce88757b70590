// A change of what menus show that fails, row by row: the failure the spy injects, the action, and
// how many of the brushes and bitmaps the DLL made are alive when the "On Error" event runs. The
// event, run by the report, must meet nothing released that the store still lists.
#pragma once

#include "call_spy.h"
#include "hosted_object.h"
#include "support/gdi_ledger.h"
#include "support/menu_checks.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {

struct FailedChangeRow {
    const char* row;
    const char* inject;  // the spied call that fails, with error 1000
    int nth;             // its nth call from the row's start
    std::function<void()> run;
    size_t liveAtReport;  // what the action made and keeps alive at the report (a solid brush, for its colour)
};

inline void expectReleasedBeforeTheReport(host::HostedObject& obj,
                                          host::CallSpy& spy,
                                          const std::vector<FailedChangeRow>& rows) {
    size_t liveAtReport = 0;
    std::vector<std::string> brokenAtReport;
    obj.onTrigger(kOnError, {-1}, [&](host::HostedObject& o) {
        GdiLedger ledger;
        ledger.take(spy);
        liveAtReport = ledger.live();
        brokenAtReport = StoreInvariants{}.broken(o);
    });
    for (const FailedChangeRow& r : rows) {
        SCOPED_TRACE(r.row);
        obj.clearTriggers();
        spy.clear();
        liveAtReport = SIZE_MAX;
        spy.failCall(r.inject, r.nth, 0, 1000);
        r.run();
        EXPECT_EQ(spy.pendingFailures(), 0u);
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
        EXPECT_EQ(liveAtReport, r.liveAtReport);
        EXPECT_THAT(brokenAtReport, ::testing::Not(::testing::Contains(::testing::HasSubstr("released"))));
        spy.clearFailures();
    }
}

}  // namespace tarnwick::test

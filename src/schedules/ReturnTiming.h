// The return's timing flag R73 (0 on time, 1 late; the template drops every timely-filing discount
// when it is not 0) and the tax-collected amount H9 of clients on the tax-collected method.
#pragma once

namespace vesk {
class OpenReturns;
}

namespace vesk::schedules {

// True when R73 of the return (the home window's consolidated sheet for a multi-site client) reads
// 0, as a number taken from its text; the on-time window then opens on "On-Time".
bool returnIsOnTime(OpenReturns& returns);
// Enters "0" (on time) or "1" (late) into R73 of that sheet.
void okOnTime(OpenReturns& returns, bool onTime);

// Enters the tax collected into H9 of the return (the loaded site's sheet for a multi-site client),
// replacing the template's formula there.
void okTaxCollected(OpenReturns& returns, double amount);

}  // namespace vesk::schedules

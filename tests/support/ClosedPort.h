#pragma once
// A loopback port with nothing listening on it: connecting there is refused at once.

namespace testing_support {

int closedPort();

} // namespace testing_support

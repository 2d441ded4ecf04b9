// Games the tests start (the real binary, in a fresh data folder) would ask for consent and
// serve test adverts over what the tests look at. Both test binaries turn that off for the
// games they start, unless the environment already says otherwise; the advert tests set their
// own settings in the process and on the command lines they run.
#include <stdlib.h>

namespace {

const bool quiet = [] {
    setenv("FLIPSIDE_TEST_ADS", "off", 0);
    setenv("FLIPSIDE_CONSENT_REQUIRED", "0", 0);
    return true;
}();

}  // namespace

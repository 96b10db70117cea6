// A name found in a history folder, which anybody may have put there: a version's name reads
// as a time, any other name is never a version.
#include "fuzz_support.h"
#include "level/save_history.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name(AsText(data, size));
    const auto time = TSaveHistory::VersionTime(name);
    if (time && (name.size() != 30 || !name.ends_with(".zmm") || time->empty()))
        std::abort();
    return 0;
}

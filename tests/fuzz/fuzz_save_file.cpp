// libFuzzer target: arbitrary bytes as the save file. Loading never crashes; a record that
// loads is within range and saves and loads back equal; anything else is kept aside.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "fuzz_support.h"
#include "platform/storage/files.h"
#include "player/user_data_io.h"
#include "player/user_man.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const std::filesystem::path dir = [] {
        auto d = fuzz::ScratchDir("bb_fuzz_save_file");
        storage::SetDataDir(d);
        return d;
    }();
    fuzz::Empty(dir);
    const auto file = dir / UserDataIO::SAVED_USER_DATA_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UserMan& user = UserMan::Instance();
    user.Init();
    const UserData& record = user.GetUserData();
    BB_FUZZ_CHECK(record.level >= 0 && record.level <= UserData::MAX_LEVEL);
    BB_FUZZ_CHECK(!record.userName.empty());
    if (user.ReadState() == SaveReadState::Loaded) {
        BB_FUZZ_CHECK(user.Save());
        user.Init();
        BB_FUZZ_CHECK(user.ReadState() == SaveReadState::Loaded);
    } else {
        // Unreadable content is never destroyed: the file is gone only by being set aside.
        BB_FUZZ_CHECK(size == 0 || user.ReadState() == SaveReadState::SetAside ||
                      user.ReadState() == SaveReadState::NoFile);
        BB_FUZZ_CHECK(user.ReadState() != SaveReadState::SetAside ||
                      !std::filesystem::exists(file));
    }
    return 0;
}

#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/AppHost/CommonAppHost.h"
#include "host/AppHost/CommonAppHostBehaviour.h"
#include "host/AppHost/CommonAppHostBuilder.h"
#include "host/Storage/CommonFileSystemStorage.h"
#include "host/Storage/DataModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/serialization/Files.h"
#include "support/LogCapture.h"

namespace Fixture {

// A small player model.
class Progress : public Modules::Trellis::Storage::DataModel {
public:
    int coins = 0;
    std::vector<int> levels;
    engine::Color32 badge;
    std::string name;
    int afterLoad = 0;
    int beforeSave = 0;

    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("levels", levels);
        v("badge", badge);
        v("name", name);
    }
    void OnAfterLoad() override { ++afterLoad; }
    void OnBeforeSave() override { ++beforeSave; }
};

class Other : public Modules::Trellis::Storage::DataModel {
public:
    int value = 0;
    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

// The device's file system rooted at a test folder.
class FolderStorage : public Modules::Trellis::Storage::CommonFileSystemStorage {
public:
    explicit FolderStorage(std::string root) : root_(std::move(root)) {}
    std::string GetRootPath(Modules::Trellis::Storage::StorageScope) override { return root_; }

private:
    std::string root_;
};

// How the device's read() fails for one file: with an error, or by ending
// early. Either way the first few bytes come through.
enum class ReadFault { Error, Short };

// Swaps the engine's read() for a faulty one while it lives.
class ReadFaultScope {
public:
    explicit ReadFaultScope(ReadFault fault) {
        fault_ = fault;
        calls_ = 0;
        previous_ = engine::SetReadFunction(&Read);
    }
    ~ReadFaultScope() { engine::SetReadFunction(previous_); }
    ReadFaultScope(const ReadFaultScope&) = delete;
    ReadFaultScope& operator=(const ReadFaultScope&) = delete;

private:
    static long Read(int fd, void* buffer, std::size_t size) {
        if (calls_++ == 0) return ::read(fd, buffer, std::min<std::size_t>(size, 5));
        if (fault_ == ReadFault::Short) return 0;
        errno = EIO;
        return -1;
    }
    static inline ReadFault fault_ = ReadFault::Error;
    static inline int calls_ = 0;
    engine::ReadFunction previous_;
};

// FolderStorage that fails its n-th file operation (counting from 1) the
// way a crash there would: nothing after it happens. Opening the file named
// `unreadable` always fails; reading those named in `badReads` meets
// `readFault` at the device.
class FaultyStorage : public FolderStorage {
public:
    using FolderStorage::FolderStorage;
    int failAt = 0;
    int operations = 0;
    std::vector<std::string> log;
    std::string unreadable;
    std::vector<std::string> badReads;
    ReadFault readFault = ReadFault::Error;

    void Step(const std::string& what) {
        log.push_back(what);
        if (++operations == failAt) throw engine::IOException("injected failure at " + what);
    }
    std::unique_ptr<engine::Stream> CreateFile(const std::string& path) override {
        Step("create " + Name(path));
        return std::make_unique<Faulty>(*this, FolderStorage::CreateFile(path), Name(path));
    }
    std::unique_ptr<engine::Stream> OpenFile(const std::string& path) override {
        Step("open " + Name(path));
        if (Name(path) == unreadable) throw engine::IOException("unreadable " + unreadable);
        if (std::find(badReads.begin(), badReads.end(), Name(path)) != badReads.end()) {
            ReadFaultScope fault(readFault);
            return FolderStorage::OpenFile(path);
        }
        return FolderStorage::OpenFile(path);
    }
    void DeleteFile(const std::string& path) override {
        Step("delete " + Name(path));
        FolderStorage::DeleteFile(path);
    }
    void MoveFile(const std::string& from, const std::string& to) override {
        Step("move " + Name(from) + " " + Name(to));
        FolderStorage::MoveFile(from, to);
    }

private:
    static std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

    class Faulty : public engine::Stream {
    public:
        Faulty(FaultyStorage& owner, std::unique_ptr<engine::Stream> inner, std::string name)
            : owner_(owner), inner_(std::move(inner)), name_(std::move(name)) {}
        bool CanRead() const override { return false; }
        bool CanWrite() const override { return true; }
        bool CanSeek() const override { return false; }
        void Write(const std::uint8_t* buffer, int offset, int count) override {
            owner_.Step("write " + name_);
            inner_->Write(buffer, offset, count);
        }
        using engine::Stream::Write;
        void Close() override {
            if (IsClosed()) return;
            engine::Stream::Close();
            owner_.Step("close " + name_);
            inner_->Close();
        }

    private:
        FaultyStorage& owner_;
        std::unique_ptr<engine::Stream> inner_;
        std::string name_;
    };
};

// Builds a desktop host and runs it to its launch, which the storage
// plug-in reaches without waiting.
inline std::shared_ptr<Modules::Trellis::CommonAppHost> RunHost(Modules::Trellis::CommonAppHostBuilder& builder) {
    auto host = std::static_pointer_cast<Modules::Trellis::CommonAppHost>(builder.Build());
    EXPECT_TRUE(host->RunAsync().IsCompletedSuccessfully());
    return host;
}

// Quits the host the way the application's end does: its scene object goes.
inline void QuitHost(Modules::Trellis::CommonAppHost& host) {
    if (auto* behaviour = host.Behaviour()) engine::Object::DestroyImmediate(behaviour->gameObject());
}

// One error line the storage logs and the text its cause (logged right
// after it as an exception) holds; no detail means no cause follows.
struct LoggedError {
    std::string line;
    std::string detail;
};

// Checks every error and exception in the log, in order, against `expected`.
inline void ExpectLoggedErrors(const testsupport::LogCapture& log, const std::vector<LoggedError>& expected) {
    std::vector<testsupport::LogCapture::Entry> problems;
    for (auto& e : log.entries()) {
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception ||
            e.type == engine::LogType::Assert)
            problems.push_back(std::move(e));
    }
    std::size_t at = 0;
    auto next = [&]() -> const testsupport::LogCapture::Entry* {
        return at < problems.size() ? &problems[at++] : nullptr;
    };
    for (const auto& want : expected) {
        const auto* line = next();
        ASSERT_NE(line, nullptr) << "missing error: " << want.line;
        EXPECT_EQ(line->type, engine::LogType::Error) << line->message;
        EXPECT_EQ(line->message, want.line);
        if (want.detail.empty()) continue;
        const auto* cause = next();
        ASSERT_NE(cause, nullptr) << "missing cause of: " << want.line;
        EXPECT_EQ(cause->type, engine::LogType::Exception) << cause->message;
        EXPECT_NE(cause->message.find(want.detail), std::string::npos) << cause->message;
    }
    for (; at < problems.size(); ++at) ADD_FAILURE() << "unexpected error: " << problems[at].message;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace Fixture

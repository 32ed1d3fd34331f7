// Linked into a test program, this points the user defaults at a temporary folder for the
// whole run: the trade state reads them when it is first used, and a test must never see,
// or depend on, the settings of the person running it.
#include "UserDefaultsSandbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace nuvela::test {
namespace {

class SandboxedDefaults : public ::testing::Environment {
public:
    void SetUp() override { mSandbox = std::make_unique<UserDefaultsSandbox>(); }
    void TearDown() override { mSandbox.reset(); }

private:
    std::unique_ptr<UserDefaultsSandbox> mSandbox;
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new SandboxedDefaults);

}  // namespace
}  // namespace nuvela::test

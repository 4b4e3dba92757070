/*
 * Checks the deployer and the settings loader against a fake npm shell script. Each test gets a
 * fresh temporary folder as its working folder, with the fake first on the PATH; the fake leaves
 * its calls and its environment in files there, and the tests read them back once DeployBundle has
 * returned or raised. Where the printed text matters, stdout is captured around the run and
 * searched for the key and the secret. The working folder and the environment belong to the whole
 * process, so these tests cannot share a process with others running at the same time.
 */
#include "Deployer.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace {

/// A working folder with DeployScripts, and a stand-in `npm` first on the PATH that writes down
/// each call (its folder and arguments), prints its arguments, and fails where it is told to.
struct StandIn : ::testing::Test {
    std::filesystem::path root;
    // This and the PATH below are read when the fixture is constructed, before SetUp changes them,
    // so TearDown can put them back.
    std::filesystem::path previousFolder = std::filesystem::current_path();
    std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        std::random_device random;
        root = std::filesystem::temp_directory_path() / ("verelta-bundles-" + std::to_string(random()));
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "DeployScripts");
        std::ofstream npm(root / "bin" / "npm");
        // "calls" grows by a line for each call, while "env-install" and "env-start" are
        // overwritten. With FAIL_STEP unset the comparison is against nothing, so both steps exit
        // with 0.
        npm << "#!/bin/sh\n"
               "echo \"$(pwd) $*\" >> \""
            << (root / "calls").string()
            << "\"\n"
               "env > \""
            << root.string()
            << "/env-$1\"\n"
               "echo \"npm says: $*\"\n"
               "[ \"$1\" = \"$FAIL_STEP\" ] && exit 3\n"
               "exit 0\n";
        // The script has to be flushed and closed before it is run: Linux refuses to execute a
        // file that is still open for writing.
        npm.close();
        chmod((root / "bin" / "npm").c_str(), 0755);
        setenv("PATH", ((root / "bin").string() + ":" + previousPath).c_str(), 1);
        std::filesystem::current_path(root);
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder);
        setenv("PATH", previousPath.c_str(), 1);
        // Cleared here and not only in the tests, so that one that stops early leaves no variable
        // behind for the next.
        for (auto* name : {"FAIL_STEP", "VERELTA_SPACE_KEY", "VERELTA_SPACE_SECRET", "DEPLOY_COPY"})
            unsetenv(name);
        std::filesystem::remove_all(root);
    }
    /// The environment the stand-in saw at the step `step`, a variable a line.
    std::string EnvironmentOf(const std::string& step) {
        std::ifstream file(root / ("env-" + step));
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        std::ifstream file(root / "calls");
        for (std::string line; std::getline(file, line);)
            calls.push_back(line);
        return calls;
    }
};

Bundles::DigitalOceanBundleDeployer Deployer() {
    return {"KEY123", "SECRET456", "bundles", "https://ams3.example"};
}

} // namespace

TEST_F(StandIn, InstallsThenStartsWithTheFourValuesAndShowsNeitherSecret) {
    testing::internal::CaptureStdout();
    Deployer().DeployBundle();
    std::string output = testing::internal::GetCapturedStdout();
    std::string folder = (root / "DeployScripts").string();
    // The calls file holds the arguments as npm received them, so the real values belong here;
    // only the captured output has them blanked.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{folder + " install",
                                        folder + " start bucket=bundles spaceKey=KEY123 "
                                                 "spaceSecret=SECRET456 endpoint=https://ams3.example"}));
    EXPECT_EQ(output.find("KEY123"), std::string::npos);
    EXPECT_EQ(output.find("SECRET456"), std::string::npos);
    // Shows that the script's output did come through; an empty capture would pass the two checks
    // above.
    EXPECT_NE(output.find("spaceKey=*** spaceSecret=***"), std::string::npos);
}

TEST_F(StandIn, AFailedStepRaisesAndStopsTheRest) {
    setenv("FAIL_STEP", "install", 1);
    testing::internal::CaptureStdout();
    EXPECT_THROW(Deployer().DeployBundle(), std::runtime_error);
    // The text is dropped, but the call ends the capture, and gtest allows one capture of stdout
    // at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Calls().size(), 1u);
    setenv("FAIL_STEP", "start", 1);
    testing::internal::CaptureStdout();
    EXPECT_THROW(Deployer().DeployBundle(), std::runtime_error);
    testing::internal::GetCapturedStdout();
}

TEST_F(StandIn, AProgramThatCannotStartRaises) {
    setenv("PATH", "/nonexistent", 1);
    EXPECT_THROW(Deployer().DeployBundle(), std::runtime_error);
    // With npm back on the PATH, the missing folder is the one thing left to fail.
    std::filesystem::remove_all(root / "DeployScripts");
    setenv("PATH", ((root / "bin").string() + ":" + previousPath).c_str(), 1);
    EXPECT_THROW(Deployer().DeployBundle(), std::runtime_error); // no script folder
}

TEST_F(StandIn, TheKeyAndTheSecretComeOnlyFromTheEnvironment) {
    {
        // The inner scope closes the stream, so the file is complete on disk before Load reads it.
        std::ofstream settings(root / "settings.json");
        settings << R"({"endpoint": "https://ams3.example", "bucket": "bundles"})";
    }
    unsetenv("VERELTA_SPACE_KEY");
    unsetenv("VERELTA_SPACE_SECRET");
    EXPECT_THROW(Bundles::BundlesConfig::Load(root / "settings.json"), std::runtime_error);
    setenv("VERELTA_SPACE_KEY", "k", 1);
    setenv("VERELTA_SPACE_SECRET", "s", 1);
    auto config = Bundles::BundlesConfig::Load(root / "settings.json");
    EXPECT_EQ(config.Bucket, "bundles");
    EXPECT_EQ(config.SpaceKey, "k");
    unsetenv("VERELTA_SPACE_KEY");
    unsetenv("VERELTA_SPACE_SECRET");
}

TEST_F(StandIn, AKeyOrSecretThatHoldsTheOtherIsBlankedWhole) {
    struct Case {
        const char* key;
        const char* secret;
    };
    // Blanking the shorter value first would leave a tail: KEY456 would become ***456. With one
    // case each way round, a fixed order of key and secret fails one of them.
    for (auto [key, secret] : {Case{"KEY", "KEY456"}, Case{"SECRET789", "SECRET"}}) {
        SCOPED_TRACE(key);
        testing::internal::CaptureStdout();
        Bundles::DigitalOceanBundleDeployer(key, secret, "bundles", "https://ams3.example").DeployBundle();
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("spaceKey=*** spaceSecret=*** endpoint="), std::string::npos) << output;
    }
}

// The install step runs the install scripts of every package it fetches: none of them may read the
// key or the secret, under their own names or any other.
TEST_F(StandIn, OnlyTheStartStepGetsTheKeyAndTheSecretInItsEnvironment) {
    setenv("VERELTA_SPACE_KEY", "KEY123", 1);
    setenv("VERELTA_SPACE_SECRET", "SECRET456", 1);
    // Holds the secret inside a longer value and under an unrelated name, so filtering by name or
    // by equal value would miss it.
    setenv("DEPLOY_COPY", "token:SECRET456", 1);
    testing::internal::CaptureStdout();
    Deployer().DeployBundle();
    testing::internal::GetCapturedStdout();
    auto install = EnvironmentOf("install");
    // A missing file reads as empty text, in which no secret is ever found, so this must hold
    // before the checks below mean anything.
    ASSERT_NE(install.find("PATH=" + (root / "bin").string()), std::string::npos) << "the rest is kept";
    for (auto* secret : {"KEY123", "SECRET456", "VERELTA_SPACE_KEY", "VERELTA_SPACE_SECRET", "DEPLOY_COPY"})
        EXPECT_EQ(install.find(secret), std::string::npos) << secret << " in\n" << install;
    auto start = EnvironmentOf("start");
    EXPECT_NE(start.find("VERELTA_SPACE_SECRET=SECRET456"), std::string::npos) << start;
}

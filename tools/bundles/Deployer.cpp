/*
 * Deploys bundles by running npm install and then npm start in the DeployScripts folder under the
 * current directory. The endpoint and bucket come from a JSON file, the key and secret from
 * environment variables. Each run filters or passes on the environment, starts the child with both
 * its output streams on one pipe, and relays what it prints line by line with the credentials
 * blanked. Bad settings, a child that cannot start and a status other than zero all end in a
 * runtime_error.
 */
#include "Deployer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace Bundles {
namespace {

std::string Required(const nlohmann::json& settings, const char* field, const std::filesystem::path& file) {
    // The order matters: indexing a constant JSON object needs the field to exist, and reading a
    // string needs the value to be one. JSON that is not an object fails the first test.
    if (!settings.contains(field) || !settings[field].is_string() ||
        settings[field].get<std::string>().empty())
        throw std::runtime_error(file.string() + ": field \"" + field + "\" must be a non-empty text");
    return settings[field].get<std::string>();
}

// These names serve both to read the credentials and to filter them out of a child's environment.
constexpr const char* KeyVariable = "VERELTA_SPACE_KEY";
constexpr const char* SecretVariable = "VERELTA_SPACE_SECRET";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as missing.
    if (!value || !*value) throw std::runtime_error(std::string("Set ") + name + " in the environment");
    return value;
}

} // namespace

BundlesConfig BundlesConfig::Load(const std::filesystem::path& settings) {
    std::ifstream file(settings);
    if (!file) throw std::runtime_error("Cannot read " + settings.string());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error(settings.string() + ": not valid JSON: " + error.what());
    }
    // Braced values are evaluated left to right, so a missing endpoint is reported before a
    // missing bucket, and both before the environment variables.
    return {Required(json, "endpoint", settings), Required(json, "bucket", settings),
            Environment(KeyVariable), Environment(SecretVariable)};
}

DigitalOceanBundleDeployer::DigitalOceanBundleDeployer(std::string spaceKey, std::string spaceSecret,
                                                       std::string bucket, std::string endpoint)
    : spaceKey(std::move(spaceKey)), spaceSecret(std::move(spaceSecret)), bucket(std::move(bucket)),
      endpoint(std::move(endpoint)) {}

std::string DigitalOceanBundleDeployer::Redacted(std::string text) const {
    // The longer first: blanking a key that is part of the secret would leave the secret's rest.
    auto [longer, shorter] = spaceKey.size() >= spaceSecret.size() ? std::pair(&spaceKey, &spaceSecret)
                                                                   : std::pair(&spaceSecret, &spaceKey);
    for (const auto* secret : {longer, shorter}) {
        // An empty text is found at every position, so the replacing would never end.
        if (secret->empty()) continue;
        // The search resumes after the three asterisks just written; otherwise a secret made of
        // asterisks would be found in its own replacement forever.
        for (auto at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
            text.replace(at, secret->size(), "***");
    }
    return text;
}

// Without secrets, a variable is dropped for its name or because its value contains the key or the
// secret, as when one is embedded in a longer setting.
std::vector<std::string> DigitalOceanBundleDeployer::Environment(bool withSecrets) const {
    std::vector<std::string> variables;
    for (char** each = environ; *each != nullptr; ++each) {
        std::string_view variable(*each);
        auto equals = variable.find('=');
        auto name = variable.substr(0, equals);
        // An entry with no equals sign is all name and has an empty value.
        auto value = equals == std::string_view::npos ? std::string_view() : variable.substr(equals + 1);
        auto holds = [&](const std::string& secret) {
            // An empty secret would be found in any value and drop the whole environment.
            return !secret.empty() && value.find(secret) != std::string_view::npos;
        };
        bool secret = name == KeyVariable || name == SecretVariable || holds(spaceKey) || holds(spaceSecret);
        if (withSecrets || !secret) variables.emplace_back(variable);
    }
    return variables;
}

// Returns the child's exit status once its output has ended. The list needs at least two
// arguments, since the message for a failed start names the first two.
int DigitalOceanBundleDeployer::Run(const std::vector<std::string>& arguments, bool withSecrets) const {
    auto folder = std::filesystem::current_path() / "DeployScripts";
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error(std::string("Cannot make a pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child, so only the child changes folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The pointers gathered below refer into these strings, which must stay alive and unchanged
    // until the spawn.
    auto environment = Environment(withSecrets);
    std::vector<char*> envp;
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading, or the pipe would never report its end
    // and the loop below would wait forever.
    close(output[1]);
    if (started != 0) {
        close(output[0]);
        // The spawn call returns its error code, so the text comes from that value and not from
        // errno.
        throw std::runtime_error(arguments[0] + " " + arguments[1] + " could not start in " +
                                 folder.string() + ": " + std::strerror(started));
    }
    // What the script prints goes on, with the key and the secret blanked out.
    std::string pending;
    char buffer[4096];
    for (ssize_t read; (read = ::read(output[0], buffer, sizeof buffer)) > 0;) {
        // Text is held back until its line is complete, so a key split between two reads, with
        // "ab" ending one and "cd" starting the next, is whole when it is blanked.
        pending.append(buffer, static_cast<std::size_t>(read));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::cout << Redacted(pending.substr(0, end + 1));
            pending.erase(0, end + 1);
        }
    }
    // A last line without a newline is still pending here.
    std::cout << Redacted(pending) << std::flush;
    close(output[0]);
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is given as 128 plus its number, as shells do: SIGKILL, 9, becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void DigitalOceanBundleDeployer::DeployBundle() const {
    // The install runs the install scripts of every package it fetches: it gets neither secret.
    if (int status = Run({"npm", "install"}, false); status != 0)
        throw std::runtime_error("npm install failed with status " + std::to_string(status));
    // Reached only when the install returned zero.
    if (int status = Run({"npm", "start", "bucket=" + bucket, "spaceKey=" + spaceKey,
                          "spaceSecret=" + spaceSecret, "endpoint=" + endpoint},
                         true);
        status != 0)
        throw std::runtime_error("npm start failed with status " + std::to_string(status));
}

} // namespace Bundles

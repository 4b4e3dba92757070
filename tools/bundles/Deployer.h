#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bundles {

/// The object storage that the asset bundles go to. The endpoint and bucket come from a settings
/// file of the development machine; the key and the secret only from the environment.
struct BundlesConfig {
    std::string Endpoint;
    std::string Bucket;
    std::string SpaceKey;
    std::string SpaceSecret;

    /// Reads `endpoint` and `bucket` from a JSON file and the key and secret from the environment
    /// (VERELTA_SPACE_KEY, VERELTA_SPACE_SECRET); raises naming what is missing.
    static BundlesConfig Load(const std::filesystem::path& settings);
};

/// Uploads the bundles by running the deploy script in "DeployScripts" under the working folder:
/// `npm install`, then `npm start` with the four values as name=value arguments.
class DigitalOceanBundleDeployer {
public:
    DigitalOceanBundleDeployer(std::string spaceKey, std::string spaceSecret, std::string bucket,
                               std::string endpoint);

    /// Runs both steps and waits for them; raises when a step cannot start or fails. The key and the
    /// secret appear in no output: whatever the script prints has them blanked out. Only `npm start`
    /// gets them, on its command line and in its environment; `npm install` sees neither.
    void DeployBundle() const;

private:
    /// Runs one program (found on the PATH) with its arguments, no shell between, and returns its
    /// exit status; raises when it cannot start.
    int Run(const std::vector<std::string>& arguments, bool withSecrets) const;
    /// This process's environment; without the secrets, less every variable that holds the key
    /// or the secret, under their own names or any other.
    std::vector<std::string> Environment(bool withSecrets) const;
    std::string Redacted(std::string text) const;

    std::string spaceKey;
    std::string spaceSecret;
    std::string bucket;
    std::string endpoint;
};

} // namespace Bundles

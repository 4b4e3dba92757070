// verelta-bundles: uploads the asset bundles with the deploy script in ./DeployScripts.
//   VERELTA_SPACE_KEY=… VERELTA_SPACE_SECRET=… verelta-bundles SETTINGS.json

#include "Deployer.h"

#include <iostream>

// Loads the settings named by its one argument and runs the deploy, turning the outcome into an
// exit status: 0 when DeployBundle returns, 1 when loading or deploying raises, with the message
// on stderr, and 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr
            << "Usage: verelta-bundles SETTINGS.json (with endpoint and bucket; the key and the secret in "
               "VERELTA_SPACE_KEY and VERELTA_SPACE_SECRET)\n";
        return 2;
    }
    try {
        auto config = Bundles::BundlesConfig::Load(argv[1]);
        Bundles::DigitalOceanBundleDeployer(config.SpaceKey, config.SpaceSecret, config.Bucket,
                                            config.Endpoint)
            .DeployBundle();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "verelta-bundles: " << error.what() << "\n";
        return 1;
    }
}

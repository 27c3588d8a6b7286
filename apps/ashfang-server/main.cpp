#include <cstdio>
#include <string>
#include <vector>

#include "apps/ashfang-server/CloudCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf("usage: ashfang-server SERVICE [options]\n\nservices:\n");
    CloudCommand::PrintUsage();
    return args.empty() ? 2 : 0;
  }
  const std::string service = args[0];
  args.erase(args.begin());
  if (service == "cloud") return CloudCommand::Run(args);
  std::fprintf(stderr, "ashfang-server: unknown service \"%s\"\n", service.c_str());
  return 2;
}

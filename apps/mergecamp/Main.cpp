#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"Mergecamp"};
  CLI11_PARSE(app, argc, argv);
  return 0;
}

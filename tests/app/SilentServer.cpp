// Stands in for a server that starts but never tells its port: it names a CA and waits.
#include <chrono>
#include <cstdio>
#include <thread>

int main() {
  std::printf("ca: /nonexistent/ca.pem\nstarting\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 0;
}

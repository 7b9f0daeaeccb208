// Lists the servers of one type that answer or announce themselves within two seconds.
//
//   discover TYPE
#include <hxapi/discovery.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>
#include <thread>

namespace {

// Anyone on the network can send these texts, so control characters must not reach the terminal.
std::string Field(const std::map<std::string, std::string>& message, const char* key) {
  std::string text = message.contains(key) ? message.at(key) : "";
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
  return text;
}

struct ServerList : hxapi::callback {
  void on_send(const hxapi::error_code& error) override {
    if (error.value() != 0) std::cerr << "could not send: " << error.message() << '\n';
  }

  void on_receive(const hxapi::error_code&, const std::map<std::string, std::string>& message) override {
    // Answers go to the whole group, so those to other machines' probes arrive too.
    const std::string action = Field(message, "action");
    if ((action == "ProbeMatch" || action == "Hello") && Field(message, "types").find(type) != std::string::npos) {
      servers.insert(Field(message, "endpoint") + "  " + Field(message, "xaddrs"));
    }
  }

  std::string type;
  std::set<std::string> servers;
};

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " TYPE\n";
    return 2;
  }
  ServerList list;
  list.type = argv[1];
  hxapi::discovery discovery(list);
  // When one interface fails, the others still work.
  if (discovery.start() != 0) std::cerr << discovery.last_error_message() << '\n';

  discovery.probe(list.type);
  for (int turn = 0; turn < 100 && discovery.poll() == 0; ++turn) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const std::string& server : list.servers) std::cout << server << '\n';
  return list.servers.empty() ? 1 : 0;
} catch (const std::exception& failure) {
  std::cerr << failure.what() << '\n';
  return 2;
}

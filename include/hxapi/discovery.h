/*
 * Server discovery, for C++ hosts: finds servers on the local network, and lets a service be found. It needs no handle.
 * The messages are WS-Discovery (April 2005) over UDP multicast, group 239.255.255.250, port 3702.
 *
 * Finding servers
 *   Construct a discovery, start it, probe for a type, then call poll now and then, or run.
 *
 * Being found
 *   Construct a discovery, start it, call respond_with, then poll or run. Matching Probes are answered for the host.
 *
 * Threads and callbacks
 *   Use an object from one thread at a time; that holds for stop too. Only run waits for the network. The callback is
 *   called only inside run and poll. It may call any member, but must not destroy the object. What it throws passes
 *   out of run or poll, which may then be called again.
 *
 * Standard peers
 *   Their messages are understood, but their clients cannot find this responder by probing: it answers to the group
 *   and not to the sender, puts a further "uuid:" before the id that it relates to, and ends an answer (and a Probe)
 *   with a zero byte.
 *
 * Trust
 *   Nothing is authenticated. Every text of a message is whatever some machine on the network chose to send.
 */
#ifndef HXAPI_DISCOVERY_H
#define HXAPI_DISCOVERY_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hxapi {

/** The outcome of a send or a receive. */
class __attribute__((visibility("default"))) error_code {
 public:
  /** Success, with an empty message. */
  error_code();
  error_code(const int& value, const std::string& message);
  error_code(const error_code&) = delete;
  error_code& operator=(const error_code&) = delete;
  ~error_code();

  /**
   * 0 for success, an HXAPI_SOCKET_* number of <hxapi/connection.h>, or -1 for a failure of the library's own, such as
   * having had no memory for this object. Both results live as long as the object.
   */
  const int& value() const;
  const std::string& message() const;

  /** True for success. */
  bool operator!() const;

 private:
  struct record;
  std::unique_ptr<record> record_;
};

/** What a host implements to get results. The arguments live until the call returns. */
class __attribute__((visibility("default"))) callback {
 public:
  callback();
  callback(const callback& other);
  callback& operator=(const callback& other);
  virtual ~callback();

  /** One interface has sent a Probe, a Hello or an answer. A failure is reported twice and closes that interface. */
  virtual void on_send(const error_code& error) = 0;

  /**
   * One interface has received a message; this object's own come back too. A failure comes with an empty map and closes
   * that interface. Datagrams that are no discovery message are dropped, and so is any longer than 4096 bytes, whole.
   * A responder does not answer a Probe whose answer would be longer than that, since no prober would read it.
   *
   *   "action"        "ProbeMatch" (an answer, to anyone's Probe), "Hello", "Bye" or "Probe"
   *   "sender_ip"     where the datagram came from, dotted
   *   "sender_port"   in decimal
   *
   * The other keys are there when the message has their element, with its text as it came:
   *
   *   "endpoint"      the sender's identity, the same on all its interfaces
   *   "types"         type names with their prefixes, separated by blanks
   *   "scopes"        separated by blanks
   *   "xaddrs"        where the service is reached, separated by blanks
   *   "meta_version"  the version of the sender's description
   */
  virtual void on_receive(const error_code& error, const std::map<std::string, std::string>& message) = 0;
};

class discovery_impl;

/** A prober and a responder with an identity of its own, and one interface for each IPv4 address of this machine. */
class __attribute__((visibility("default"))) discovery {
 public:
  /**
   * Notes the machine's addresses and the setting HXAPI_DISCOVERY_NAMESPACE; later changes are not seen. `receiver`
   * must outlive every run and poll. Throws a std::exception when the system is out of resources.
   */
  explicit discovery(callback& receiver);
  discovery(const discovery&) = delete;
  discovery& operator=(const discovery&) = delete;
  /** Stops, and closes the sockets. */
  ~discovery();

  /**
   * Opens every interface, or the one with the address `nic_ip` (every one when that is empty). Each can be started
   * once. Returns 0; an HXAPI_SOCKET_* number when an interface failed, though the others then work; or -1 when none
   * has the address or the setting is malformed. Throws a std::runtime_error when the system refuses the multicast
   * time-to-live, or port 3702 because a program holds it without sharing it.
   */
  int start();
  int start(const std::string& nic_ip);

  /**
   * Sends a Bye wherever a Hello went out, without an on_send, and never waits for the link: a Bye that the system
   * cannot take at once is dropped, with a debug line. It is final: run and poll return at once afterwards.
   */
  void stop();

  /** Works until stop is called, or until no interface is open. Returns 0 or an HXAPI_SOCKET_* number. */
  int run();

  /** Does the work that is ready, up to a limit, so that it returns even in a flood. Results as for run. */
  int poll();

  /** Asks on every started interface for services of a type. "zrv:" is put before the text unless it begins so. */
  void probe(const std::string& types);

  /**
   * Answers, from now on, every Probe whose types contain one of `types`, and sends a Hello on every interface that is
   * already started. Each of `xaddrs` is a port: an interface sends it as "zrvhx://" + its own address + ":" + port.
   * The lists are copied, without their blanks, and replace those of an earlier call. Lists so long that a Hello or an
   * answer would pass 4096 bytes reach no discovery: the Hello and Bye are still sent, and dropped where they arrive,
   * and no Probe is answered. The same holds for a Probe of types that long.
   */
  void respond_with(const std::vector<std::string>& types, const std::vector<std::string>& xaddrs,
                    const std::vector<std::string>& scopes);

  /**
   * The same for the interface with the address `nic_ip` (every one when that is empty), with `xaddrs` sent as they
   * are. Returns 0, or -1 when no interface has the address.
   */
  int respond_with(const std::string& nic_ip, const std::vector<std::string>& types,
                   const std::vector<std::string>& xaddrs, const std::vector<std::string>& scopes);

  /**
   * The interfaces' addresses, sorted as texts; one empty text on a machine that has none. The list lives until the
   * next call or the object's end.
   */
  const std::vector<std::string>& retrieve_detected_nic_ips();

  /** The text of the last failure that a member returned, or an empty one. It lives until the next failure. */
  const std::string& last_error_message();

 private:
  std::unique_ptr<discovery_impl> impl_;
};

}  // namespace hxapi

#endif

#include "users/directory/directory_service.h"

#include "core/copy_out.h"

namespace hx {
namespace {

/// A request leaves the schema alone with this.
constexpr uint32_t kSameSchema = 0xFFFFFFFF;

void SetIfGiven(XmlNode element, const char* attribute, const char* text) {
  if (text) element.Set(attribute, text);
}

}  // namespace

int32_t DirectoryService::GetDirectoryServiceInfo(HXAPI_DirectoryServiceInfo& info) const {
  // From the first configuration on, the settings hold the directory's password.
  if (documents_.configBegun && !rights_.fullAdmin()) return HXAPI_DIRECTORY_NO_RIGHTS;
  if (info.size != sizeof info) return HXAPI_FAILED;
  const DirectoryServiceSettings& settings = server_.directory();
  const ServerHello& hello = server_.identity();
  info.directorySupported = hello.directorySupported;
  info.directoryEnabled = hello.directoryEnabled;
  info.ldapPort = settings.port;
  info.useSsl = settings.useSsl;
  info.ldapSchemaCount = settings.schemaCount;
  info.ldapSchemaType = settings.schemaType;
  info.lockoutLocalAccounts = settings.lockoutLocalAccounts;
  info.setSpn = settings.setSpn;
  info.hasExtendedSettings = settings.hasExtendedSettings;
  if (settings.hasExtendedSettings) {
    info.ldapSearchItemLimit = static_cast<uint32_t>(settings.searchItemLimit);
    info.ldapTimeoutMs = static_cast<uint32_t>(settings.timeoutMs);
    info.ldapFollowReferrals = settings.followReferrals;
    info.enableUserDisabling = settings.enableUserDisabling;
  }
  return TextFields()
      .Copy(settings.address, info.ldapAddress, info.ldapAddressSize)
      .Copy(settings.password.text(), info.ldapServerPassword, info.ldapServerPasswordSize)
      .Copy(hello.name, info.serverFqdn, info.serverFqdnSize)
      .Copy(settings.baseDn, info.ldapBaseDn, info.ldapBaseDnSize)
      .Copy(settings.bindingDn, info.ldapBindingDn, info.ldapBindingDnSize)
      .Copy(hello.servicePrincipalName, info.serverSpn, info.serverSpnSize)
      .result();
}

int32_t DirectoryService::SetDirectoryServiceInfo(const HXAPI_DirectoryServiceInfo& info) {
  if (!rights_.fullAdmin()) return HXAPI_DIRECTORY_NO_RIGHTS;
  if (!server_.identity().directorySupported) return HXAPI_DIRECTORY_UNSUPPORTED;
  Request request = requests_.BuildRequestEnvelope();
  XmlNode element = request.body;
  for (const char* name : {"Systems", "System", "DirectoryService", "Directory"}) {
    element = XmlGetOrCreateChild(element, name);
  }
  if (static_cast<uint32_t>(info.ldapSchemaType) != kSameSchema) element.Set("LdapSchemaType", info.ldapSchemaType);
  SetIfGiven(element, "LdapAddress", info.ldapAddress);
  if (info.ldapPort != 0) element.Set("LdapPort", info.ldapPort);
  element.Set("UseSSL", info.useSsl != 0).Set("LockoutLocalAccounts", info.lockoutLocalAccounts != 0);
  SetIfGiven(element, "LdapBindingDN", info.ldapBindingDn);
  SetIfGiven(element, "LdapServerPassword", info.ldapServerPassword);
  SetIfGiven(element, "LdapBaseDN", info.ldapBaseDn);
  element.Set("DirectoryEnabled", info.directoryEnabled != 0);
  if (server_.directory().hasExtendedSettings) {
    element.Set("LdapSearchItemLimit", info.ldapSearchItemLimit)
        .Set("LdapTimeoutInMilliseconds", info.ldapTimeoutMs)
        .Set("LdapFollowReferrals", info.ldapFollowReferrals != 0)
        .Set("EnableADUserDisabling", info.enableUserDisabling != 0);
  }
  element.Set("SetSPN", info.setSpn != 0);
  return requests_.SendRequest(packet::kConfigChange, request, "directory") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t DirectoryService::QueryDirectoryService(const char* filter) {
  if (!rights_.MayAdministerUsers()) return HXAPI_DIRECTORY_NO_RIGHTS;
  if (!filter) return HXAPI_FAILED;
  Request request = requests_.BuildRequestEnvelope();
  request.body.Set("Type", 0);
  XmlGetOrCreateChild(request.body, "LDAP").Set("Filter", filter);
  return requests_.SendRequest(packet::kQuery, request, "directory query") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx

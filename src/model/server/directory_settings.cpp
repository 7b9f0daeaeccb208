#include "model/server/directory_settings.h"

namespace hx {

DirectoryServiceSettings ParseDirectoryService(XmlElement element, ServerHello& hello) {
  ReadAttribute(element, "ServerFQDN", hello.name);
  ReadAttribute(element, "ServerSPN", hello.servicePrincipalName);
  hello.directoryEnabled = element.Flag("DirectoryEnabled").value_or(false);

  DirectoryServiceSettings settings;
  ReadAttribute(element, "LdapSchemaCount", settings.schemaCount);
  ReadAttribute(element, "LdapSchemaType", settings.schemaType);
  ReadAttribute(element, "LdapBindingDN", settings.bindingDn);
  settings.password = element.Text("LdapServerPassword");
  ReadAttribute(element, "LdapBaseDN", settings.baseDn);
  ReadAttribute(element, "LdapAddress", settings.address);
  // A port that its field does not hold reads as 0, which a request leaves as the server has it.
  if (element.Has("LdapPort") && !ReadAttribute(element, "LdapPort", settings.port)) settings.port = 0;
  ReadAttribute(element, "UseSSL", settings.useSsl);
  ReadAttribute(element, "LockoutLocalAccounts", settings.lockoutLocalAccounts);
  settings.hasExtendedSettings |= ReadAttribute(element, "LdapSearchItemLimit", settings.searchItemLimit);
  settings.hasExtendedSettings |= ReadAttribute(element, "LdapTimeoutInMilliseconds", settings.timeoutMs);
  settings.hasExtendedSettings |= ReadAttribute(element, "LdapFollowReferrals", settings.followReferrals);
  settings.hasExtendedSettings |= ReadAttribute(element, "EnableADUserDisabling", settings.enableUserDisabling);
  ReadAttribute(element, "SetSPN", settings.setSpn);
  return settings;
}

}  // namespace hx

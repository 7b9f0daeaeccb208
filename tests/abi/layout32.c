/* The size of every public structure, and the offsets of its fields, on a 32-bit target. Only compiled, never run. */
#include <hxapi/hxapi.h>
#include <hxapi/plugins/dewarp.h>
#include <hxapi/plugins/hwdecomp.h>

/* Each use is a declaration, so it can stand at file scope, and a false one stops the build. The #
   operator puts the type's name into the message: a wrong number for HXAPI_CaseInfo reads "size of
   HXAPI_CaseInfo". sizeof counts the padding inside and behind the fields, so it changes when a
   new field no longer fits into that padding, but not when two fields of equal width change
   places. */
#define SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), "size of " #type)
/* Pins one field and so catches what a size cannot show, such as two four-byte neighbours that
   were exchanged. The message joins both names, as in "offset of HXAPI_Guid.Data4". A program
   compiled against the headers carries these offsets in its own machine code: if a number here has
   to change, such a program reads the wrong bytes until it is compiled again. */
#define AT(type, field, offset) _Static_assert(offsetof(type, field) == (offset), "offset of " #type "." #field)

/* base.h, callback.h */
SIZE(HXAPI_Guid, 16);
AT(HXAPI_Guid, Data4, 8);
SIZE(HXAPI_EventRecord, 56);
AT(HXAPI_EventRecord, time, 4);
AT(HXAPI_EventRecord, milliseconds, 8);
/* An odd offset suits only a type that needs no alignment, and it leaves milliseconds at most the
   three bytes 8 to 10. A wider field in that stretch would push flags off 11, and the fields
   behind it could follow. */
AT(HXAPI_EventRecord, flags, 11);
AT(HXAPI_EventRecord, extra, 12);
AT(HXAPI_EventRecord, endTime, 16);
AT(HXAPI_EventRecord, endMilliseconds, 20);

/* access_control.h */
SIZE(HXAPI_AccessInputResult, 8);
SIZE(HXAPI_AccessOperatorStatus, 12);
AT(HXAPI_AccessOperatorStatus, inputCount, 8);
SIZE(HXAPI_AccessControlSensorInfo, 64);
AT(HXAPI_AccessControlSensorInfo, name, 8);
AT(HXAPI_AccessControlSensorInfo, type, 16);
AT(HXAPI_AccessControlSensorInfo, actionBitmask, 24);
AT(HXAPI_AccessControlSensorInfo, temporaryActionTimeout, 32);
/* Only four bytes lie between members and memberCount, the width of a pointer on this target, so a
   list of any length has to lie outside the structure. */
AT(HXAPI_AccessControlSensorInfo, members, 48);
AT(HXAPI_AccessControlSensorInfo, memberCount, 52);
AT(HXAPI_AccessControlSensorInfo, deviceId, 56);

/* audit.h: the same fields as HXAPI_LogRecord, with the action and the milliseconds exchanged. */
SIZE(HXAPI_AuditRecord, 48);
AT(HXAPI_AuditRecord, action, 8);
AT(HXAPI_AuditRecord, milliseconds, 12);
AT(HXAPI_AuditRecord, sourceId, 16);
AT(HXAPI_AuditRecord, start, 24);
AT(HXAPI_AuditRecord, end, 32);
AT(HXAPI_AuditRecord, text1, 40);
AT(HXAPI_AuditRecord, text2, 44);
/* auto_connections.h */
SIZE(HXAPI_AutoConnectionInfo, 24);
AT(HXAPI_AutoConnectionInfo, address, 8);
/* Follows address after four bytes, so the two must be kept as a pair: a text longer than that
   cannot be stored in place. */
AT(HXAPI_AutoConnectionInfo, addressSize, 12);
AT(HXAPI_AutoConnectionInfo, port, 16);
AT(HXAPI_AutoConnectionInfo, enabled, 20);

/* cases.h */
SIZE(HXAPI_CaseNotice, 12);
SIZE(HXAPI_CaseInfo, 64);
AT(HXAPI_CaseInfo, nameSize, 44);
AT(HXAPI_CaseInfo, bookmarkCount, 60);
SIZE(HXAPI_BookmarkInfo, 120);
AT(HXAPI_BookmarkInfo, sizeKB, 56);
AT(HXAPI_BookmarkInfo, start, 72);
AT(HXAPI_BookmarkInfo, videoCount, 88);
AT(HXAPI_BookmarkInfo, posPortCount, 104);
AT(HXAPI_BookmarkInfo, events, 116);

/* serial_ports.h */
SIZE(HXAPI_SerialInfo, 16);
AT(HXAPI_SerialInfo, profile, 12);
SIZE(HXAPI_SerialOverview, 24);
AT(HXAPI_SerialOverview, uartPortCount, 16);
SIZE(HXAPI_UartPortInfo, 64);
AT(HXAPI_UartPortInfo, use, 12);
AT(HXAPI_UartPortInfo, profile, 24);
AT(HXAPI_UartPortInfo, parity, 40);
AT(HXAPI_UartPortInfo, lineEnding, 52);
SIZE(HXAPI_IpPortInfo, 56);
AT(HXAPI_IpPortInfo, profile, 16);
AT(HXAPI_IpPortInfo, address, 24);
AT(HXAPI_IpPortInfo, ipPort, 32);
AT(HXAPI_IpPortInfo, lineEnding, 44);

/* serial_profiles.h */
SIZE(HXAPI_PosAlarm, 32);
AT(HXAPI_PosAlarm, time, 8);
AT(HXAPI_PosAlarm, milliseconds, 16);
AT(HXAPI_PosAlarm, profile, 20);
AT(HXAPI_PosAlarm, keyword, 24);
SIZE(HXAPI_SerialProfileInfo, 28);
AT(HXAPI_SerialProfileInfo, ruleCount, 24);
SIZE(HXAPI_SerialProfileSettings, 76);
AT(HXAPI_SerialProfileSettings, fontColor, 12);
AT(HXAPI_SerialProfileSettings, caseXOT, 36);
AT(HXAPI_SerialProfileSettings, retention, 56);
AT(HXAPI_SerialProfileSettings, hasXmlFormatting, 64);
SIZE(HXAPI_SerialTransmissionMarkersInfo, 24);
AT(HXAPI_SerialTransmissionMarkersInfo, eot, 12);
SIZE(HXAPI_SerialKeywordInfo, 20);
AT(HXAPI_SerialKeywordInfo, value, 8);
SIZE(HXAPI_SerialLineMaskInfo, 16);
AT(HXAPI_SerialLineMaskInfo, flags, 12);
SIZE(HXAPI_SerialReplaceInfo, 24);
AT(HXAPI_SerialReplaceInfo, replace, 12);
SIZE(HXAPI_SerialRuleInfo, 20);
AT(HXAPI_SerialRuleInfo, name, 8);
SIZE(HXAPI_SerialRulePatternInfo, 32);
AT(HXAPI_SerialRulePatternInfo, side, 8);
AT(HXAPI_SerialRulePatternInfo, op, 20);

/* cameras.h */
SIZE(HXAPI_CameraOSDInfo, 44);
AT(HXAPI_CameraOSDInfo, fontSize, 16);
AT(HXAPI_CameraOSDInfo, flags, 20);
AT(HXAPI_CameraOSDInfo, color, 28);
AT(HXAPI_CameraOSDInfo, fontWeight, 40);

/* connection.h */
SIZE(HXAPI_LoginResult, 8);
AT(HXAPI_LoginResult, negotiated, 4);
SIZE(HXAPI_AcceptedConnection, 12);
AT(HXAPI_AcceptedConnection, address, 4);
AT(HXAPI_AcceptedConnection, port, 8);
SIZE(HXAPI_Module, 20);
AT(HXAPI_Module, version, 8);
AT(HXAPI_Module, opened, 12);
/* Eight bytes are fewer than one HXAPI_Module of 20, so the list cannot contain its modules. The
   first four bytes come before count, which has the other four. */
SIZE(HXAPI_ModuleList, 8);
AT(HXAPI_ModuleList, count, 4);

/* device_templates.h */
SIZE(HXAPI_DeviceTemplateInfo, 20);
AT(HXAPI_DeviceTemplateInfo, propertyCount, 16);
SIZE(HXAPI_TemplatePropertyInfo, 56);
AT(HXAPI_TemplatePropertyInfo, type, 20);
AT(HXAPI_TemplatePropertyInfo, min, 32);
AT(HXAPI_TemplatePropertyInfo, required, 48);
SIZE(HXAPI_TemplateValue, 24);
AT(HXAPI_TemplateValue, name, 8);
AT(HXAPI_TemplateValue, value, 16);

/* devices.h */
SIZE(HXAPI_AudioInfo, 32);
AT(HXAPI_AudioInfo, format, 16);
SIZE(HXAPI_DevicePluginInfo, 40);
AT(HXAPI_DevicePluginInfo, defaultPort, 12);
AT(HXAPI_DevicePluginInfo, defaultUsername, 16);
AT(HXAPI_DevicePluginInfo, kind, 32);
SIZE(HXAPI_DeviceSettings, 36);
AT(HXAPI_DeviceSettings, port, 12);
/* From username to password and from password to enabled are eight bytes each. A field added to
   either stretch moves everything behind it, and the pins on both sides tell which stretch has
   grown. */
AT(HXAPI_DeviceSettings, username, 16);
AT(HXAPI_DeviceSettings, password, 24);
AT(HXAPI_DeviceSettings, enabled, 32);
SIZE(HXAPI_DetectedCamera, 32);
AT(HXAPI_DetectedCamera, maker, 20);
SIZE(HXAPI_DetectedCameraList, 16);
/* The list of adapters below has the same size and the same offset. In both, eight bytes come
   first and detectedAt has no more than the remaining eight. */
AT(HXAPI_DetectedCameraList, detectedAt, 8);
SIZE(HXAPI_DetectionAdapter, 12);
SIZE(HXAPI_DetectionAdapterList, 16);
AT(HXAPI_DetectionAdapterList, detectedAt, 8);
/* pictures.h, streaming.h */
SIZE(HXAPI_BitmapHeader, 40);
/* The size and both offsets agree with the BITMAPINFOHEADER of Windows, where biPlanes is at 12
   and biSizeImage at 20. Bitmap files contain that header, so a change here would also part the
   structure from the file format. */
AT(HXAPI_BitmapHeader, planes, 12);
AT(HXAPI_BitmapHeader, imageSize, 20);
SIZE(HXAPI_FrameInfo, 56);
AT(HXAPI_FrameInfo, frameType, 10);
AT(HXAPI_FrameInfo, hasPicture, 12);
/* The end time and its milliseconds stand at 16 and 20, as they do in HXAPI_EventRecord, which
   also has 56 bytes. */
AT(HXAPI_FrameInfo, endTime, 16);
AT(HXAPI_FrameInfo, endMilliseconds, 20);

/* plugins/: an object is a pointer to its table, and a table has one pointer per slot. */
#define SLOT(table, operation, number) AT(table, operation, 4 * (number))
/* An object is as wide as one pointer, so these lines alone make a 64-bit build of this file fail:
   the size would be 8. The checks hold only when the compiler is told to build for 32 bits. */
SIZE(HXAPI_IDecompressor, 4);
SIZE(HXAPI_IDecompVideoData, 4);
SIZE(HXAPI_IHWDecompMutex, 4);
SIZE(HXAPI_HWDecompDecoder, 4);
SIZE(HXAPI_HWDecompFactory, 4);
SIZE(HXAPI_Dewarper, 4);
SIZE(HXAPI_DewarpRegistry, 4);
/* The size of a table fixes its number of slots: 48 / 4 gives 12 here, 52 / 4 gives 13 in the next
   line and 84 / 4 gives 21 for the dewarper. An operation added anywhere in a table changes its
   size by four. */
SIZE(HXAPI_HWDecompDecoderOps, 48);
SIZE(HXAPI_HWDecompFactoryOps, 52);
SIZE(HXAPI_DewarperOps, 84);
SIZE(HXAPI_DewarpRegistryOps, 36);
SIZE(HXAPI_IDecompressorOps, 16);
SIZE(HXAPI_IDecompVideoDataOps, 20);
SIZE(HXAPI_IHWDecompMutexOps, 12);
SLOT(HXAPI_HWDecompDecoderOps, hasHardwarePictures, 1);
SLOT(HXAPI_HWDecompDecoderOps, describePicture, 6);
/* Slots count from 0, so slot 11 is at 4 * 11 = 44 and is the last of the 48 bytes. A caller
   reaches an operation by its position in the table: one inserted in the middle would send calls
   for the later ones to the wrong function. Pinning a table's last slot catches a net shift of all
   that come before it. */
SLOT(HXAPI_HWDecompDecoderOps, decode, 11);
SLOT(HXAPI_HWDecompFactoryOps, shutDown, 5);
SLOT(HXAPI_HWDecompFactoryOps, findDecoder, 8);
SLOT(HXAPI_HWDecompFactoryOps, setEntryPoints, 12);
SIZE(HXAPI_DewarpParameters, 24);
SLOT(HXAPI_DewarperOps, getSetting, 3);
SLOT(HXAPI_DewarperOps, pan, 10);
SLOT(HXAPI_DewarperOps, inputBuffer, 15);
/* The last slot of this table too: 4 * 20 = 80, and four bytes more make the 84 checked above. */
SLOT(HXAPI_DewarperOps, parameters, 20);
SLOT(HXAPI_DewarpRegistryOps, isDewarpMode, 3);
SLOT(HXAPI_DewarpRegistryOps, loadState, 6);
SLOT(HXAPI_DewarpRegistryOps, modeForCamera, 8);

/* rights.h */
SIZE(HXAPI_RoleDescription, 24);
AT(HXAPI_RoleDescription, nameSize, 8);
AT(HXAPI_RoleDescription, privileges, 12);
AT(HXAPI_RoleDescription, adminBits, 20);

/* users.h */
SIZE(HXAPI_Priority, 8);
SIZE(HXAPI_UserInfo, 68);
AT(HXAPI_UserInfo, passwordSize, 16);
AT(HXAPI_UserInfo, role, 24);
AT(HXAPI_UserInfo, description, 28);
/* The 16 bytes of an HXAPI_Guid fill the rest exactly: 52 + 16 = 68. */
AT(HXAPI_UserInfo, groupGuid, 52);
SIZE(HXAPI_UserGroupInfo, 84);
AT(HXAPI_UserGroupInfo, description, 20);
AT(HXAPI_UserGroupInfo, priorities, 44);
AT(HXAPI_UserGroupInfo, videoInputs, 52);
AT(HXAPI_UserGroupInfo, softTriggerCount, 80);
SIZE(HXAPI_DirectoryServiceInfo, 84);
AT(HXAPI_DirectoryServiceInfo, ldapAddress, 8);
/* At most two bytes remain before useSsl at 26, enough for the highest TCP port, 65535. A
   four-byte port would move useSsl and fail the next check. */
AT(HXAPI_DirectoryServiceInfo, ldapPort, 24);
AT(HXAPI_DirectoryServiceInfo, useSsl, 26);
AT(HXAPI_DirectoryServiceInfo, ldapSchemaCount, 28);
AT(HXAPI_DirectoryServiceInfo, serverFqdn, 36);
AT(HXAPI_DirectoryServiceInfo, serverSpn, 44);
AT(HXAPI_DirectoryServiceInfo, ldapBindingDn, 60);
AT(HXAPI_DirectoryServiceInfo, lockoutLocalAccounts, 68);
AT(HXAPI_DirectoryServiceInfo, hasExtendedSettings, 70);
AT(HXAPI_DirectoryServiceInfo, ldapSearchItemLimit, 72);
/* The neighbour at 81 leaves this field a single byte. Two such flags can share one four-byte
   unit, so their order shows in the offsets and not in the size. */
AT(HXAPI_DirectoryServiceInfo, ldapFollowReferrals, 80);
AT(HXAPI_DirectoryServiceInfo, enableUserDisabling, 81);
SIZE(HXAPI_DirectoryGroup, 20);
AT(HXAPI_DirectoryGroup, orphaned, 16);
SIZE(HXAPI_DirectoryGroupList, 8);
SIZE(HXAPI_ConnectedClient, 28);
AT(HXAPI_ConnectedClient, address, 12);
AT(HXAPI_ConnectedClient, clientName, 24);
SIZE(HXAPI_ConnectedClientList, 8);
SIZE(HXAPI_DirectoryEntry, 12);
AT(HXAPI_DirectoryEntry, id, 8);
SIZE(HXAPI_DirectoryQueryResult, 12);
AT(HXAPI_DirectoryQueryResult, sizeLimitReached, 2);
AT(HXAPI_DirectoryQueryResult, entries, 4);
AT(HXAPI_DirectoryQueryResult, count, 8);
SIZE(HXAPI_SecondReviewerInfo, 20);
AT(HXAPI_SecondReviewerInfo, exportVideo, 8);
/* Both flags lie in the unit that starts at 8, and password1 begins at the next one, 12. The
   passwords then have four bytes each up to the end at 20. */
AT(HXAPI_SecondReviewerInfo, authenticated, 9);
AT(HXAPI_SecondReviewerInfo, password1, 12);
AT(HXAPI_SecondReviewerInfo, password2, 16);

/* ownership.h */
SIZE(HXAPI_OwnershipInfo, 40);
AT(HXAPI_OwnershipInfo, areas, 12);
AT(HXAPI_OwnershipInfo, userNames, 16);
AT(HXAPI_OwnershipInfo, userGroupIds, 24);
AT(HXAPI_OwnershipInfo, alertCount, 36);
SIZE(HXAPI_OwnershipItem, 20);
AT(HXAPI_OwnershipItem, text, 8);
AT(HXAPI_OwnershipItem, alertId, 16);

/* profiles.h */
SIZE(HXAPI_NotifyServerInfo, 28);
AT(HXAPI_NotifyServerInfo, port, 16);
AT(HXAPI_NotifyServerInfo, password, 24);
SIZE(HXAPI_NotifyProfileInfo, 40);
AT(HXAPI_NotifyProfileInfo, throttleSeconds, 16);
AT(HXAPI_NotifyProfileInfo, recipientCount, 36);
SIZE(HXAPI_NotifyRecipient, 20);
AT(HXAPI_NotifyRecipient, kind, 12);
SIZE(HXAPI_ExportProfileInfo, 56);
AT(HXAPI_ExportProfileInfo, before, 16);
AT(HXAPI_ExportProfileInfo, burnOpticalMedia, 32);
AT(HXAPI_ExportProfileInfo, exportPath, 40);
AT(HXAPI_ExportProfileInfo, sources, 52);

/* ptz.h */
SIZE(HXAPI_SerialPTZProtocolInfo, 56);
/* The 40 bytes from here to pattern are covered by the two pins together: an entry added or
   removed between them moves pattern off 52. */
AT(HXAPI_SerialPTZProtocolInfo, presets, 12);
AT(HXAPI_SerialPTZProtocolInfo, pattern, 52);
/* search.h */
SIZE(HXAPI_SearchStreamRecord, 56);
AT(HXAPI_SearchStreamRecord, start, 8);
AT(HXAPI_SearchStreamRecord, count, 24);
AT(HXAPI_SearchStreamRecord, standard, 32);
AT(HXAPI_SearchStreamRecord, bufferSamples, 48);
SIZE(HXAPI_SearchFrameRequest, 16);
AT(HXAPI_SearchFrameRequest, times, 12);
/* This checks a value and not a layout: the constant has to be known to the compiler, and it must
   match the three parts that the message names. */
_Static_assert(HXAPI_SEARCH_TEXT_ITEMS == 3, "a text takes a zero, the mark and one item");

/* server_log.h */
SIZE(HXAPI_ServerLogRequest, 32);
AT(HXAPI_ServerLogRequest, start, 8);
AT(HXAPI_ServerLogRequest, level, 24);
SIZE(HXAPI_LogRecord, 48);
AT(HXAPI_LogRecord, level, 8);
AT(HXAPI_LogRecord, start, 24);
AT(HXAPI_LogRecord, name, 40);

/* server.h */
SIZE(HXAPI_HardwareInfo, 40);
AT(HXAPI_HardwareInfo, processors, 20);
AT(HXAPI_HardwareInfo, processorCount, 24);
AT(HXAPI_HardwareInfo, memorySize, 32);
SIZE(HXAPI_TimezoneInfo, 20);
AT(HXAPI_TimezoneInfo, offset, 12);
SIZE(HXAPI_TimezoneList, 8);
SIZE(HXAPI_TimeServers, 28);
/* The switch for the cameras' server comes twelve bytes after this one, at 24, and four bytes
   remain from there to the end. */
AT(HXAPI_TimeServers, serverEnabled, 12);
AT(HXAPI_TimeServers, cameraServerEnabled, 24);

/* associations.h */
SIZE(HXAPI_AssociationItem, 24);
AT(HXAPI_AssociationItem, statusOnly, 20);
SIZE(HXAPI_AssociationInfo, 72);
AT(HXAPI_AssociationInfo, camera, 12);
AT(HXAPI_AssociationInfo, fontFace, 36);
AT(HXAPI_AssociationInfo, fontSize, 44);
/* Eight bytes remain from here to the end at 72, fewer than one HXAPI_AssociationItem of 24, so
   the items lie outside the structure. */
AT(HXAPI_AssociationInfo, items, 64);

/* event_links.h */
SIZE(HXAPI_EventLinkInfo, 232);
AT(HXAPI_EventLinkInfo, log, 24);
AT(HXAPI_EventLinkInfo, targetKind, 40);
AT(HXAPI_EventLinkInfo, schedule, 52);
AT(HXAPI_EventLinkInfo, association, 220);
SIZE(HXAPI_SourceGroupInfo, 20);
AT(HXAPI_SourceGroupInfo, name, 12);
SIZE(HXAPI_SourceGroupItem, 28);
AT(HXAPI_SourceGroupItem, inverse, 24);

/* monitoring.h */
SIZE(HXAPI_MonitoringNotice, 12);
SIZE(HXAPI_EventMonitoringProfileInfo, 32);
AT(HXAPI_EventMonitoringProfileInfo, name, 8);
AT(HXAPI_EventMonitoringProfileInfo, description, 16);
SIZE(HXAPI_ClientEventInfo, 96);
AT(HXAPI_ClientEventInfo, message, 20);
AT(HXAPI_ClientEventInfo, guid, 24);
AT(HXAPI_ClientEventInfo, sourceKind, 64);
AT(HXAPI_ClientEventInfo, actionKind, 76);
AT(HXAPI_ClientEventInfo, actionText, 92);

/* triggers.h */
SIZE(HXAPI_TriggerNameNotice, 12);
/* The two flags stand in neighbouring bytes. A size is rounded up to the structure's alignment, so
   it can stay at 12 when a further one-byte field joins them; the offsets have to be pinned one by
   one. */
AT(HXAPI_TriggerNameNotice, nameChanged, 8);
AT(HXAPI_TriggerNameNotice, confirmed, 9);
SIZE(HXAPI_TimeTriggerInfo, 40);
AT(HXAPI_TimeTriggerInfo, name, 8);
AT(HXAPI_TimeTriggerInfo, days, 16);
AT(HXAPI_TimeTriggerInfo, start, 24);
AT(HXAPI_TimeTriggerInfo, end, 32);
SIZE(HXAPI_OutputTriggerInfo, 12);
AT(HXAPI_OutputTriggerInfo, flags, 8);

/* indicators.h */
SIZE(HXAPI_IndicatorSetting, 16);
AT(HXAPI_IndicatorSetting, enabled, 12);

/* network.h */
SIZE(HXAPI_NetworkInfo, 24);
AT(HXAPI_NetworkInfo, rate, 8);
SIZE(HXAPI_NetworkRate, 16);
AT(HXAPI_NetworkRate, name, 8);
SIZE(HXAPI_NetworkBondMember, 32);
AT(HXAPI_NetworkBondMember, displayName, 12);
AT(HXAPI_NetworkBondMember, primary, 28);
SIZE(HXAPI_NetworkAdapter, 92);
AT(HXAPI_NetworkAdapter, ipAddress, 28);
AT(HXAPI_NetworkAdapter, dns, 52);
AT(HXAPI_NetworkAdapter, connected, 60);
AT(HXAPI_NetworkAdapter, isBond, 68);
/* Eight bytes lie between members and servesDhcp, while one HXAPI_NetworkBondMember takes 32, so
   the members are not stored in the adapter. */
AT(HXAPI_NetworkAdapter, members, 80);
AT(HXAPI_NetworkAdapter, servesDhcp, 88);

/* poe.h */
SIZE(HXAPI_PoeDeviceInfo, 20);
SIZE(HXAPI_PoePortInfo, 24);
AT(HXAPI_PoePortInfo, macAddress, 16);
SIZE(HXAPI_PoePortStatus, 48);
AT(HXAPI_PoePortStatus, deviceId, 8);
AT(HXAPI_PoePortStatus, present, 20);
AT(HXAPI_PoePortStatus, powerBudget, 28);
/* 34 is no multiple of four, so a type with four-byte alignment could not stand here, and at most
   two bytes are left before current at 36. */
AT(HXAPI_PoePortStatus, underVoltage, 34);
AT(HXAPI_PoePortStatus, current, 36);

/* groups.h */
SIZE(HXAPI_GroupInfo, 80);
/* An HXAPI_Guid fits between this field and the next pin without a gap, 12 + 16 = 28, and iconGuid
   ends the structure in the same way, 64 + 16 = 80. */
AT(HXAPI_GroupInfo, mapGuid, 12);
AT(HXAPI_GroupInfo, nameSize, 28);
AT(HXAPI_GroupInfo, description, 40);
AT(HXAPI_GroupInfo, childIds, 56);
AT(HXAPI_GroupInfo, index, 60);
AT(HXAPI_GroupInfo, iconGuid, 64);
SIZE(HXAPI_MapLabelFontInfo, 32);
AT(HXAPI_MapLabelFontInfo, fontFaceSize, 8);
AT(HXAPI_MapLabelFontInfo, fontWeight, 28);
SIZE(HXAPI_MapFieldOfViewInfo, 20);
SIZE(HXAPI_GroupItemInfo, 100);
AT(HXAPI_GroupItemInfo, labelColor, 36);
AT(HXAPI_GroupItemInfo, mirror, 40);
/* The distances equal the two sizes checked just above: 44 + 32 of HXAPI_MapLabelFontInfo is 76,
   and 76 + 20 of HXAPI_MapFieldOfViewInfo is 96, where index takes the last four bytes. Whoever
   enlarges one of those structures should expect these numbers to move as well. */
AT(HXAPI_GroupItemInfo, font, 44);
AT(HXAPI_GroupItemInfo, fieldOfView, 76);
AT(HXAPI_GroupItemInfo, index, 96);

/* storage.h */
SIZE(HXAPI_ArchivingInfo, 56);
AT(HXAPI_ArchivingInfo, fullScanBegin, 8);
AT(HXAPI_ArchivingInfo, storageTime, 40);
SIZE(HXAPI_TargetInfo, 120);
AT(HXAPI_TargetInfo, usedGb, 32);
AT(HXAPI_TargetInfo, oldest, 48);
AT(HXAPI_TargetInfo, archivedMb, 104);
AT(HXAPI_TargetInfo, contentAge, 112);

/* video_push.h */
SIZE(HXAPI_VideoPushClientInfo, 32);
AT(HXAPI_VideoPushClientInfo, guid, 12);
/* Only eight bytes follow before type at 20, so this is not a 16-byte HXAPI_Guid stored in place,
   unlike the fields of HXAPI_GroupInfo. */
AT(HXAPI_VideoPushClientInfo, type, 20);
AT(HXAPI_VideoPushClientInfo, maxPanels, 28);
SIZE(HXAPI_VideoPushMessage, 20);
AT(HXAPI_VideoPushMessage, toGuids, 8);
AT(HXAPI_VideoPushMessage, messageCount, 16);
SIZE(HXAPI_VideoPushEvent, 12);
AT(HXAPI_VideoPushEvent, displayFlags, 8);

/* views.h */
SIZE(HXAPI_TourStepInfo, 24);
AT(HXAPI_TourStepInfo, dwell, 8);
AT(HXAPI_TourStepInfo, view, 16);
SIZE(HXAPI_TourInfo, 24);
AT(HXAPI_TourInfo, index, 12);
/* The four bytes left cannot hold one HXAPI_TourStepInfo of 24, so no step lies within the tour. */
AT(HXAPI_TourInfo, steps, 20);

/* window.h */
SIZE(HXAPI_LocalTime, 16);
/* Day at 6, milliseconds at 14 and 16 bytes in all are also the layout of the SYSTEMTIME of
   Windows, where the day of the week stands at 4, before the day. */
AT(HXAPI_LocalTime, day, 6);
AT(HXAPI_LocalTime, milliseconds, 14);

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CDeviceRowExtras</name>
    <message>
        <source>Vendor</source>
        <translation>廠商</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>產品</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>韌體版本</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>識別碼</translation>
    </message>
    <message>
        <source>Found by</source>
        <translation>發現方式</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>最後發現</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>My Storage</source>
        <translation>我的儲存</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>複製位址</translation>
    </message>
    <message>
        <source>Copy Host Name</source>
        <translation>複製主機名稱</translation>
    </message>
    <message>
        <source>Host name</source>
        <translation>主機名稱</translation>
    </message>
</context>
<context>
    <name>CSearchSummary</name>
    <message>
        <source>port %1 not allowed</source>
        <translation>連接埠 %1 無權限</translation>
    </message>
    <message>
        <source>port %1 helper missing</source>
        <translation>連接埠 %1 的輔助程式缺失</translation>
    </message>
    <message>
        <source>The helper that binds port %1 is not installed (%2). Install Lumisca again.</source>
        <translation>綁定連接埠 %1 的輔助程式未安裝（%2）。請重新安裝 Lumisca。</translation>
    </message>
    <message>
        <source>port %1 in use</source>
        <translation>連接埠 %1 被佔用</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>沒有網路</translation>
    </message>
    <message>
        <source>blocked by a packet filter</source>
        <translation>被封包過濾器阻擋</translation>
    </message>
    <message>
        <source>address %1 gone</source>
        <translation>位址 %1 已不存在</translation>
    </message>
    <message>
        <source>a search failed</source>
        <translation>有搜尋失敗</translation>
    </message>
    <message>
        <source>The broadcast search (UDP port %1)</source>
        <translation>廣播搜尋（UDP 連接埠 %1）</translation>
    </message>
    <message>
        <source>The SSDP search on the group (UDP port %1)</source>
        <translation>群組 SSDP 搜尋（UDP 連接埠 %1）</translation>
    </message>
    <message>
        <source>The SSDP searches from the local addresses</source>
        <translation>從本機位址發出的 SSDP 搜尋</translation>
    </message>
    <message>
        <source>The SSDP search from %1 (UDP port %2)</source>
        <translation>從 %1 發出的 SSDP 搜尋（UDP 連接埠 %2）</translation>
    </message>
    <message>
        <source>Binding port %1 needs a privilege that its helper does not have. Grant it once with:</source>
        <translation>綁定連接埠 %1 需要其輔助程式沒有的權限。只需授權一次：</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program that does not share it. See which with:</source>
        <translation>連接埠 %1 被另一個不共用它的程式佔用。查看是哪個程式：</translation>
    </message>
    <message>
        <source>There is no network to send to. Connect to a network or add a default route.</source>
        <translation>沒有可傳送的網路。請連接網路或新增預設路由。</translation>
    </message>
    <message>
        <source>Sending to %1 was refused, most likely by a packet filter. Allow UDP to it.</source>
        <translation>傳送到 %1 被拒絕，很可能是封包過濾器所致。請允許傳往該位址的 UDP。</translation>
    </message>
    <message>
        <source>%1 is no longer an address of this machine. It searches again once the address is back.</source>
        <translation>%1 已不是本機的位址。位址恢復後會重新搜尋。</translation>
    </message>
    <message>
        <source>It failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>Devices found: %1</source>
        <translation>找到裝置：%1 台</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>未找到裝置</translation>
    </message>
    <message>
        <source>%1 is off.</source>
        <translation>%1已關閉。</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1；%2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>CStartupFailureBox</name>
    <message>
        <source>The folder %1 is missing, or other users could change it.</source>
        <translation>資料夾 %1 不存在，或其他使用者可以變更它。</translation>
    </message>
    <message>
        <source>The folder %1 could not be made private to you.</source>
        <translation>無法將資料夾 %1 設為僅您可用。</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>無法寫入檔案 %1。</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CDeviceRowExtras</name>
    <message>
        <source>Vendor</source>
        <translation>厂商</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>产品</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>标识</translation>
    </message>
    <message>
        <source>Found by</source>
        <translation>发现方式</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>最后发现</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>My Storage</source>
        <translation>我的存储</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>复制地址</translation>
    </message>
    <message>
        <source>Copy Host Name</source>
        <translation>复制主机名称</translation>
    </message>
    <message>
        <source>Host name</source>
        <translation>主机名称</translation>
    </message>
</context>
<context>
    <name>CSearchSummary</name>
    <message>
        <source>port %1 not allowed</source>
        <translation>端口 %1 无权限</translation>
    </message>
    <message>
        <source>port %1 helper missing</source>
        <translation>端口 %1 的辅助程序缺失</translation>
    </message>
    <message>
        <source>The helper that binds port %1 is not installed (%2). Install Lumisca again.</source>
        <translation>绑定端口 %1 的辅助程序未安装（%2）。请重新安装 Lumisca。</translation>
    </message>
    <message>
        <source>port %1 in use</source>
        <translation>端口 %1 被占用</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>没有网络</translation>
    </message>
    <message>
        <source>blocked by a packet filter</source>
        <translation>被包过滤器阻止</translation>
    </message>
    <message>
        <source>address %1 gone</source>
        <translation>地址 %1 已不存在</translation>
    </message>
    <message>
        <source>a search failed</source>
        <translation>有搜索失败</translation>
    </message>
    <message>
        <source>The broadcast search (UDP port %1)</source>
        <translation>广播搜索（UDP 端口 %1）</translation>
    </message>
    <message>
        <source>The SSDP search on the group (UDP port %1)</source>
        <translation>组播 SSDP 搜索（UDP 端口 %1）</translation>
    </message>
    <message>
        <source>The SSDP searches from the local addresses</source>
        <translation>从本机地址发出的 SSDP 搜索</translation>
    </message>
    <message>
        <source>The SSDP search from %1 (UDP port %2)</source>
        <translation>从 %1 发出的 SSDP 搜索（UDP 端口 %2）</translation>
    </message>
    <message>
        <source>Binding port %1 needs a privilege that its helper does not have. Grant it once with:</source>
        <translation>绑定端口 %1 需要其辅助程序没有的权限。只需授权一次：</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program that does not share it. See which with:</source>
        <translation>端口 %1 被另一个不共享它的程序占用。查看是哪个程序：</translation>
    </message>
    <message>
        <source>There is no network to send to. Connect to a network or add a default route.</source>
        <translation>没有可发送的网络。请连接网络或添加默认路由。</translation>
    </message>
    <message>
        <source>Sending to %1 was refused, most likely by a packet filter. Allow UDP to it.</source>
        <translation>发送到 %1 被拒绝，很可能是包过滤器所致。请允许发往该地址的 UDP。</translation>
    </message>
    <message>
        <source>%1 is no longer an address of this machine. It searches again once the address is back.</source>
        <translation>%1 已不是本机的地址。地址恢复后会重新搜索。</translation>
    </message>
    <message>
        <source>It failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>Devices found: %1</source>
        <translation>找到设备：%1 台</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>未找到设备</translation>
    </message>
    <message>
        <source>%1 is off.</source>
        <translation>%1已关闭。</translation>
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
        <translation>文件夹 %1 不存在，或其他用户可以更改它。</translation>
    </message>
    <message>
        <source>The folder %1 could not be made private to you.</source>
        <translation>无法将文件夹 %1 设为仅您可用。</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>无法写入文件 %1。</translation>
    </message>
</context>
</TS>

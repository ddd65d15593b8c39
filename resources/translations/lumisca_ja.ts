<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CDeviceRowExtras</name>
    <message>
        <source>Vendor</source>
        <translation>ベンダー</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>ファームウェアのバージョン</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>識別子</translation>
    </message>
    <message>
        <source>Found by</source>
        <translation>検出方法</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>最終検出</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>My Storage</source>
        <translation>ストレージ</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>アドレスをコピー</translation>
    </message>
    <message>
        <source>Copy Host Name</source>
        <translation>ホスト名をコピー</translation>
    </message>
    <message>
        <source>Host name</source>
        <translation>ホスト名</translation>
    </message>
</context>
<context>
    <name>CSearchSummary</name>
    <message>
        <source>port %1 not allowed</source>
        <translation>ポート %1 権限なし</translation>
    </message>
    <message>
        <source>port %1 helper missing</source>
        <translation>ポート %1 のヘルパーがありません</translation>
    </message>
    <message>
        <source>The helper that binds port %1 is not installed (%2). Install Lumisca again.</source>
        <translation>ポート %1 をバインドするヘルパーがインストールされていません（%2）。Lumisca を再インストールしてください。</translation>
    </message>
    <message>
        <source>port %1 in use</source>
        <translation>ポート %1 使用中</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>ネットワークなし</translation>
    </message>
    <message>
        <source>blocked by a packet filter</source>
        <translation>パケットフィルタで遮断</translation>
    </message>
    <message>
        <source>address %1 gone</source>
        <translation>アドレス %1 が消失</translation>
    </message>
    <message>
        <source>a search failed</source>
        <translation>検索に失敗</translation>
    </message>
    <message>
        <source>The broadcast search (UDP port %1)</source>
        <translation>ブロードキャスト検索（UDP ポート %1）</translation>
    </message>
    <message>
        <source>The SSDP search on the group (UDP port %1)</source>
        <translation>グループへの SSDP 検索（UDP ポート %1）</translation>
    </message>
    <message>
        <source>The SSDP searches from the local addresses</source>
        <translation>ローカルアドレスからの SSDP 検索</translation>
    </message>
    <message>
        <source>The SSDP search from %1 (UDP port %2)</source>
        <translation>%1 からの SSDP 検索（UDP ポート %2）</translation>
    </message>
    <message>
        <source>Binding port %1 needs a privilege that its helper does not have. Grant it once with:</source>
        <translation>ポート %1 のバインドには、ヘルパーにない権限が必要です。次のコマンドで一度だけ付与してください：</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program that does not share it. See which with:</source>
        <translation>ポート %1 は、共有しない別のプログラムが使用しています。次のコマンドで確認できます：</translation>
    </message>
    <message>
        <source>There is no network to send to. Connect to a network or add a default route.</source>
        <translation>送信先のネットワークがありません。ネットワークに接続するか、デフォルトルートを追加してください。</translation>
    </message>
    <message>
        <source>Sending to %1 was refused, most likely by a packet filter. Allow UDP to it.</source>
        <translation>%1 への送信が拒否されました。おそらくパケットフィルタによるものです。そこへの UDP を許可してください。</translation>
    </message>
    <message>
        <source>%1 is no longer an address of this machine. It searches again once the address is back.</source>
        <translation>%1 はこのマシンのアドレスではなくなりました。アドレスが戻ると再び検索します。</translation>
    </message>
    <message>
        <source>It failed: %1</source>
        <translation>失敗しました：%1</translation>
    </message>
    <message>
        <source>Devices found: %1</source>
        <translation>見つかったデバイス：%1 台</translation>
    </message>
    <message>
        <source>No devices found</source>
        <translation>デバイスが見つかりません</translation>
    </message>
    <message>
        <source>%1 is off.</source>
        <translation>%1は停止しています。</translation>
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
        <translation>フォルダ %1 が存在しないか、他のユーザーが変更できます。</translation>
    </message>
    <message>
        <source>The folder %1 could not be made private to you.</source>
        <translation>フォルダ %1 をあなた専用にできませんでした。</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>ファイル %1 に書き込めませんでした。</translation>
    </message>
</context>
</TS>

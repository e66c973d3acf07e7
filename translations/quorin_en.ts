<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="uk_UA">
<context>
    <name>quorin::app::CompareWindow</name>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="114"/>
        <source>(немає)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="185"/>
        <source>Порівняння з файлом</source>
        <translation>Comparison with a file</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="191"/>
        <source>Відкрита конфігурація і файл %1 однакові.</source>
        <translation>The open configuration and the file %1 are the same.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="192"/>
        <source>Відмінностей між відкритою конфігурацією і файлом %1: %2. Двічі клацніть рядок, щоб перейти до налаштування.</source>
        <translation>Differences between the open configuration and the file %1: %2. Double-click a row to go to the setting.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="197"/>
        <source>Налаштування</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="197"/>
        <source>Відкрита конфігурація</source>
        <translation>Open configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="197"/>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="198"/>
        <source>Відмінності</source>
        <translation>Differences</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="200"/>
        <source>Оновити</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/CompareWindow.cpp" line="202"/>
        <source>Закрити</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>quorin::app::ConfigTree</name>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="108"/>
        <source>Конфігурація</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="109"/>
        <source>Зони</source>
        <translation>Zones</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="110"/>
        <source>Групи</source>
        <translation>Groups</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="111"/>
        <source>Виходи</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="112"/>
        <source>Доступ</source>
        <translation>Access</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="113"/>
        <source>Користувачі</source>
        <translation>Users</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="114"/>
        <source>Комунікатор</source>
        <translation>Communicator</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="115"/>
        <source>Автономний</source>
        <translation>Notification</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="116"/>
        <source>Додатково</source>
        <translation>Additionally</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="117"/>
        <source>Безпровідка</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="118"/>
        <source>Розширювачі</source>
        <translation>Extenders</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="119"/>
        <source>Розклади</source>
        <translation>Schedules</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="120"/>
        <source>Інше</source>
        <translation>Other</translation>
    </message>
    <message>
        <location filename="../src/app/editor/ConfigTree.cpp" line="121"/>
        <source>КНС</source>
        <translation>GTC</translation>
    </message>
</context>
<context>
    <name>quorin::app::DialogPrompter</name>
    <message>
        <location filename="../src/app/shell/Prompter.cpp" line="49"/>
        <source>Так</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../src/app/shell/Prompter.cpp" line="53"/>
        <source>Ні</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>quorin::app::EditorLock</name>
    <message>
        <location filename="../src/app/editor/EditorLock.cpp" line="39"/>
        <source>Триває читання конфігурації.</source>
        <translation>Reading the configuration.</translation>
    </message>
    <message>
        <location filename="../src/app/editor/EditorLock.cpp" line="42"/>
        <source>Триває запис конфігурації.</source>
        <translation>Writing the configuration.</translation>
    </message>
    <message>
        <location filename="../src/app/editor/EditorLock.cpp" line="45"/>
        <source>Триває очищення пам`яті панелі.</source>
        <translation>Clearing the panel&apos;s memory.</translation>
    </message>
    <message>
        <location filename="../src/app/editor/EditorLock.cpp" line="48"/>
        <source>Редагування недоступне, доки операція не завершиться.</source>
        <translation>The editor is read-only until the operation ends.</translation>
    </message>
</context>
<context>
    <name>quorin::app::FirmwarePage</name>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="265"/>
        <source>Тільки для QUORIN-64! Після натискання кнопки відбудеться оновлення вбудованої
програми контролера ППК. Не переривайте запис!</source>
        <translation>Only for QUORIN-64! Pressing the button updates the built-in
program of the control panel. Do not interrupt the writing!</translation>
    </message>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="267"/>
        <source>Прошити</source>
        <translation>Flash</translation>
    </message>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="268"/>
        <source>Сторінка</source>
        <translation>Page</translation>
    </message>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="269"/>
        <source>Блок</source>
        <translation>Block</translation>
    </message>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="270"/>
        <source>Загалом</source>
        <translation>Overall</translation>
    </message>
    <message>
        <location filename="../src/app/pages/FirmwarePage.cpp" line="274"/>
        <source>Вбудована прошивка QUORIN-64: версія %1</source>
        <translation>Built-in QUORIN-64 firmware: version %1</translation>
    </message>
</context>
<context>
    <name>quorin::app::JournalPage</name>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="363"/>
        <source>Експорт журналу</source>
        <translation>Export the journal</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="378"/>
        <source>Журнал експортовано</source>
        <translation>The journal was exported</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="402"/>
        <source>Роздільник CSV:</source>
        <translation>CSV separator:</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="403"/>
        <source>кома ( , )</source>
        <translation>comma ( , )</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="404"/>
        <source>крапка з комою ( ; )</source>
        <translation>semicolon ( ; )</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="391"/>
        <source>Фільтр подій</source>
        <translation>Event filter</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="393"/>
        <source>1-Тривоги</source>
        <translation>1-Alarms</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="393"/>
        <source>2-Спостереж.</source>
        <translation>2-Supervisory</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="394"/>
        <source>3-Несправн.</source>
        <translation>3-Troubles</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="394"/>
        <source>4-Знім./Пост.</source>
        <translation>4-Open/Close</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="395"/>
        <source>5-Обходи</source>
        <translation>5-Disables</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="395"/>
        <source>6-Тестові</source>
        <translation>6-Test/Misc</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="398"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="399"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="400"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="401"/>
        <source>Експорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <location filename="../src/app/pages/JournalPage.cpp" line="406"/>
        <source>Пошук у журналі</source>
        <translation>Search the journal</translation>
    </message>
</context>
<context>
    <name>quorin::app::LinkControls</name>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="117"/>
        <source>Канал програмування</source>
        <translation>Programming channel</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="118"/>
        <source>Оновити порти</source>
        <translation>Update list</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="119"/>
        <source>Локальна адреса</source>
        <translation>Local Address</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="120"/>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="121"/>
        <source>Натисніть для перегляду ІР-адреси</source>
        <translation>Click to view the IP address</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="122"/>
        <source>Статична адреса комп&apos;ютера або до неї повинно бути перенаправлення з внутрішньої мережі</source>
        <translation>The computer&apos;s static address, or one the internal network forwards to it</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="125"/>
        <source>Порт програмування, повинен бути дозволеним в роутері та компьютері</source>
        <translation>Programming port; the router and the computer must allow it</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="127"/>
        <source>Формат SMS:</source>
        <translation>Format SMS:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="128"/>
        <source>Приклади:</source>
        <translation>Examples:</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="131"/>
        <location filename="../src/app/shell/LinkControls.cpp" line="167"/>
        <source>Закрити</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="131"/>
        <location filename="../src/app/shell/LinkControls.cpp" line="180"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/shell/LinkControls.cpp" line="240"/>
        <source>Сервер відключено</source>
        <translation>Server is off</translation>
    </message>
</context>
<context>
    <name>quorin::app::Magnifier</name>
    <message>
        <location filename="../src/app/shell/Magnifier.cpp" line="13"/>
        <location filename="../src/app/shell/Magnifier.cpp" line="41"/>
        <source>Лупа</source>
        <translation>Magnifier</translation>
    </message>
</context>
<context>
    <name>quorin::app::MainPage</name>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="296"/>
        <source>Пароль інсталятора</source>
        <translation>Installer password</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="297"/>
        <source>Конфігурація</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="298"/>
        <source>Новий</source>
        <translation>New</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="299"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="300"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="301"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="302"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="303"/>
        <source>Калькулятор</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="304"/>
        <source>Прилад</source>
        <translation>Device</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="306"/>
        <source>Оформлення</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="307"/>
        <source>Розширений</source>
        <translation>Extended</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="308"/>
        <source>Колір змінених опцій</source>
        <translation>Change color</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="310"/>
        <source>QUORIN Studio: читання, редагування та запис конфігурації приладів QUORIN-64, журнал подій, моніторинг, оновлення програмного забезпечення.</source>
        <translation>QUORIN Studio: reading, editing and writing the configuration of QUORIN-64 panels, event journal, monitoring, firmware update.</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MainPage.cpp" line="305"/>
        <source>Дата/Час: </source>
        <translation>Date/Time: </translation>
    </message>
</context>
<context>
    <name>quorin::app::MainWindow</name>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="199"/>
        <source>Головна       </source>
        <translation>MAIN          </translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="200"/>
        <source>Конфігурація</source>
        <translation>Config           </translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="201"/>
        <source>Журнал        </source>
        <translation>Journal          </translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="202"/>
        <source>Моніторинг</source>
        <translation>Monitoring  </translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="204"/>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="205"/>
        <source>ЖУРНАЛ ПОДІЙ</source>
        <translation>EVENT LOG</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="206"/>
        <source>МОНІТОРИНГ</source>
        <translation>MONITORING</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="207"/>
        <source>ОНОВЛЕННЯ ПРОГРАМНОГО ЗАБЕЗПЕЧЕННЯ</source>
        <translation>FIRMWARE UPDATE</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="208"/>
        <source>ТЕСТ</source>
        <translation>TEST</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="211"/>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="212"/>
        <source>Новий</source>
        <translation>New</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="213"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="214"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="215"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="216"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="217"/>
        <source>Вийти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="218"/>
        <source>Інструменти</source>
        <translation>Tools</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="219"/>
        <source>Перевірка TCP/IP, показати адресу</source>
        <translation>TCP/IP check, show address</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="220"/>
        <source>Показати локальні IP</source>
        <translation>Show local IPs</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="221"/>
        <source>Версія BootLoader QUORIN</source>
        <translation>BootLoader version QUORIN</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="222"/>
        <source>Версія студії в конфігурації</source>
        <translation>Studio version in configuration</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="223"/>
        <source>Встановити Дату та Час</source>
        <translation>Set Date and Time</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="224"/>
        <source>Таблиця кодів Contact ID</source>
        <translation>Contact ID table</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="225"/>
        <source>Папка з програмою</source>
        <translation>Folder with program</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="226"/>
        <source>Калькулятор</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="227"/>
        <source>Блокнот</source>
        <translation>Notebook</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="228"/>
        <source>Оновити список портів</source>
        <translation>Update the list of ports</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="229"/>
        <source>Диспетчер пристроїв</source>
        <translation>Device Manager</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="230"/>
        <source>Диспетчер задач</source>
        <translation>Task Manager</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="231"/>
        <source>Завантаження</source>
        <translation>Download</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="232"/>
        <source>Панель керування</source>
        <translation>Control panel</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="233"/>
        <source>Екранна клавіатура</source>
        <translation>On-screen keyboard</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="234"/>
        <source>Утиліти</source>
        <translation>Windows</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="236"/>
        <source>Мова розкладки клавіатури</source>
        <translation>Keyboard layout language</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="237"/>
        <source>Лупа</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="238"/>
        <source>Допомога</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="239"/>
        <source>Про програму</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowMenus.cpp" line="209"/>
        <source>Зупинити (Esc)</source>
        <translation>Stop (Esc)</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowEvents.cpp" line="298"/>
        <source>Дійсно бажаєте вийти?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowEvents.cpp" line="309"/>
        <source>Триває запис конфігурації. Якщо його зупинити, панель залишиться записаною частково, і її доведеться записати знову. Зупинити запис і вийти?</source>
        <translation>A configuration write is under way. If it is stopped, the panel is left partly written and must be written again. Stop the write and exit?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowEvents.cpp" line="313"/>
        <source>Триває очищення пам&apos;яті панелі. Якщо його зупинити, пам&apos;ять залишиться очищеною частково. Зупинити очищення і вийти?</source>
        <translation>The panel&apos;s memory is being cleared. If this is stopped, the memory is left partly cleared. Stop clearing and exit?</translation>
    </message>
    <message>
        <location filename="../src/app/shell/MainWindowEvents.cpp" line="316"/>
        <source>Триває обмін з панеллю. Зупинити його і вийти?</source>
        <translation>An exchange with the panel is under way. Stop it and exit?</translation>
    </message>
</context>
<context>
    <name>quorin::app::MonitorPage</name>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="408"/>
        <source>Стан застарів: прилад не відповідає</source>
        <translation>State is old: the panel does not answer</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="361"/>
        <source>Клавішу «%1» не передано і не буде передано: прилад не відповідає</source>
        <translation>Key “%1” was not sent and will not be: the panel does not answer</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="376"/>
        <source>Вибрана SIM: </source>
        <translation>Selected SIM: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="378"/>
        <source>Сигнал: </source>
        <translation>Signal: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="379"/>
        <source>Реєстрація: </source>
        <translation>Registration: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="380"/>
        <source>Подій для передачі: </source>
        <translation>Events to send: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="383"/>
        <source>Вибрана SIM: %1</source>
        <translation>Selected SIM: %1</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="384"/>
        <source>GPRS: відкрито</source>
        <translation>GPRS: open</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="384"/>
        <source>GPRS: закрито</source>
        <translation>GPRS: closed</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="385"/>
        <source>Сигнал: %1 з 4</source>
        <translation>Signal: %1 of 4</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="386"/>
        <source>Реєстрація: є</source>
        <translation>Registration: yes</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="386"/>
        <source>Реєстрація: нема</source>
        <translation>Registration: none</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="387"/>
        <source>Подій для передачі: %1</source>
        <translation>Events to send: %1</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="395"/>
        <source>Прилад: ...</source>
        <translation>Device: ...</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="398"/>
        <source>Прилад: </source>
        <translation>Device: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="399"/>
        <source>, завантажувач: </source>
        <translation>, BootLoader: </translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="404"/>
        <source>ПУСК</source>
        <translation>START</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="405"/>
        <source>Клавіатура</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="411"/>
        <source>Живлення та зв`язок</source>
        <translation>Power and communication</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="412"/>
        <source>Виходи</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="413"/>
        <source>Групи</source>
        <translation>Groups</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="414"/>
        <source>Несправності</source>
        <translation>Faults</translation>
    </message>
    <message>
        <location filename="../src/app/pages/MonitorPage.cpp" line="415"/>
        <source>Зони</source>
        <translation>Zones</translation>
    </message>
</context>
<context>
    <name>quorin::app::PageStack</name>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="73"/>
        <source>КОНФІГУРАЦІЯ</source>
        <translation>CONFIGURATION</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="74"/>
        <location filename="../src/app/editor/PageStack.cpp" line="93"/>
        <source>ЗОНИ</source>
        <translation>ZONES</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="75"/>
        <location filename="../src/app/editor/PageStack.cpp" line="94"/>
        <source>ГРУПИ ОХОРОНИ</source>
        <translation>PROTECTION GROUPS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="76"/>
        <location filename="../src/app/editor/PageStack.cpp" line="95"/>
        <source>ВИХОДИ</source>
        <translation>OUTPUTS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="78"/>
        <source>ДОСТУП ТА ПРИСТРОЇ КЕРУВАННЯ</source>
        <translation>ACCESS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="80"/>
        <location filename="../src/app/editor/PageStack.cpp" line="96"/>
        <source>КОРИСТУВАЧІ (паролі, брелоки, таймери і т.п.)</source>
        <translation>USERS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="81"/>
        <source>КОМУНІКАТОР</source>
        <translation>COMMUNICATOR</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="82"/>
        <source>Налаштування передачі на ПЦН</source>
        <translation>Setting up transmission to the CMS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="83"/>
        <location filename="../src/app/editor/PageStack.cpp" line="98"/>
        <source>ОПОВІЩЕННЯ КОРИСТУВАЧІВ</source>
        <translation>NOTICE TO USERS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="84"/>
        <source>ДОДАТКОВО</source>
        <translation>ADDITIONALLY</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="85"/>
        <location filename="../src/app/editor/PageStack.cpp" line="99"/>
        <source>БЕЗПРОВІДКА</source>
        <translation>WIRELESS ALARM</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="87"/>
        <location filename="../src/app/editor/PageStack.cpp" line="100"/>
        <source>РОЗШИРЕННЯ ПРОВІДНИХ КАНАЛІВ</source>
        <translation>EXPANSION OF LEADING CHANNELS</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="88"/>
        <location filename="../src/app/editor/PageStack.cpp" line="102"/>
        <source>РОЗКЛАДИ</source>
        <translation>SCHEDULES</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="89"/>
        <source>ІНШЕ</source>
        <translation>OTHER</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="90"/>
        <source>КОНТРОЛЬ НЕСЕННЯ СЛУЖБИ</source>
        <translation>GUARD TOUR CONTROL</translation>
    </message>
    <message>
        <location filename="../src/app/editor/PageStack.cpp" line="91"/>
        <source>ПОДІЇ ЯКІ СТВОРЮЮТЬ КАНАЛИ</source>
        <translation>EVENTS THAT CREATE CHANNELS</translation>
    </message>
</context>
<context>
    <name>quorin::app::PaperMenu</name>
    <message>
        <location filename="../src/app/shell/PaperMenu.cpp" line="65"/>
        <source>Порівняти з файлом</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <location filename="../src/app/shell/PaperMenu.cpp" line="137"/>
        <source>Зберегти PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <location filename="../src/app/shell/PaperMenu.cpp" line="156"/>
        <source>Порівняти з файлом…</source>
        <translation>Compare with file…</translation>
    </message>
    <message>
        <location filename="../src/app/shell/PaperMenu.cpp" line="157"/>
        <source>Друк конфігурації…</source>
        <translation>Print the configuration…</translation>
    </message>
    <message>
        <location filename="../src/app/shell/PaperMenu.cpp" line="158"/>
        <source>Друк журналу…</source>
        <translation>Print the journal…</translation>
    </message>
</context>
<context>
    <name>quorin::app::RemoteReadWindow</name>
    <message>
        <location filename="../src/app/dialogs/RemoteReadWindow.cpp" line="54"/>
        <source>Читання журналу</source>
        <translation>Reading a journal</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/RemoteReadWindow.cpp" line="55"/>
        <source>Зупинити</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/RemoteReadWindow.cpp" line="57"/>
        <source>Прочитано подій:</source>
        <translation>Events read:</translation>
    </message>
</context>
<context>
    <name>quorin::app::ServiceControls</name>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="184"/>
        <source>Встановити Дату/Час</source>
        <translation>Set Date/Time</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="185"/>
        <source>Струм (опір) зон</source>
        <translation>Zone current (resistance)</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="186"/>
        <source>Зона</source>
        <translation>Zone</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="187"/>
        <source>Опір</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="188"/>
        <source>Встановити</source>
        <translation>Set</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="204"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/pages/ServiceControls.cpp" line="205"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
</context>
<context>
    <name>quorin::app::SheetOptionsDialog</name>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="67"/>
        <source>Друк конфігурації</source>
        <translation>Print the configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="68"/>
        <source>Лише те, що відрізняється від стандартної конфігурації</source>
        <translation>Only what differs from the standard configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="69"/>
        <source>Включити коди і паролі</source>
        <translation>Include codes and passwords</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="71"/>
        <source>Аркуш з кодами і паролями відкриває об`єкт: зберігайте його так само надійно, як ключі.</source>
        <translation>A sheet with codes and passwords opens the site: keep it as safely as the keys.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="73"/>
        <source>Перегляд і друк…</source>
        <translation>Preview and print…</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="74"/>
        <source>Зберегти PDF…</source>
        <translation>Save PDF…</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SheetOptionsDialog.cpp" line="75"/>
        <source>Скасувати</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quorin::app::SiteBookJobs</name>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>До наступного виклику:</source>
        <translation>For the next call-in:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Прочитати конфігурацію</source>
        <translation>Read the configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Прочитати журнал</source>
        <translation>Read the journal</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Записати вибрану конфігурацію</source>
        <translation>Write the chosen configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Записати відкриту конфігурацію</source>
        <translation>Write the open configuration</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Скасувати завдання</source>
        <translation>Cancel the job</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Завдання</source>
        <translation>Job</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Стан</source>
        <translation>State</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Спроби</source>
        <translation>Attempts</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Не раніше</source>
        <translation>Not before</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Хто</source>
        <translation>Who</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Поставлено</source>
        <translation>Queued</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Результат</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Завдання приладу</source>
        <translation>Panel&apos;s jobs</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>читання</source>
        <translation>read</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>журнал</source>
        <translation>journal</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>запис</source>
        <translation>write</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>годинник</source>
        <translation>clock</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>прошивка</source>
        <translation>flash</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>у черзі</source>
        <translation>queued</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>виконується</source>
        <translation>running</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>виконано</source>
        <translation>done</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>не вдалося</source>
        <translation>failed</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>скасовано</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Таке завдання вже чекає виклику: №%1.</source>
        <translation>A job of this kind is waiting for the call-in already: #%1.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Виберіть у історії конфігурацію для запису.</source>
        <translation>Choose the configuration to write in the history.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>У редакторі немає відкритої конфігурації.</source>
        <translation>No configuration is open in the editor.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Конфігурацію не можна записати: %1 помилок. Відкрийте її в редакторі й спробуйте записати, щоб побачити їх.</source>
        <translation>The configuration cannot be written: %1 faults. Open it in the editor and try to write it to see them.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Жоден quorin-server ще не відкривав цю книгу, тож немає ключа, яким захистити конфігурацію: запустіть сервер хоч раз.</source>
        <translation>No quorin-server has opened this site book yet, so there is no key to seal the configuration to: start the server once.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Конфігурацію не вдалося захистити ключем сервера.</source>
        <translation>The configuration could not be sealed to the server&apos;s key.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Завдання №%1 чекає наступного виклику приладу.</source>
        <translation>Job #%1 waits for the panel&apos;s next call-in.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookJobs.cpp"/>
        <source>Завдання №%1 скасовано.</source>
        <translation>Job #%1 cancelled.</translation>
    </message>
</context>
<context>
    <name>quorin::app::SiteBookRecorder</name>
    <message>
        <location filename="../src/app/shell/SiteBookRecorder.cpp" line="97"/>
        <source>Книгу об`єктів не вдалося оновити: %1</source>
        <translation>The site book could not be updated: %1</translation>
    </message>
</context>
<context>
    <name>quorin::app::SiteBookWindow</name>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="208"/>
        <source>Книга об`єктів</source>
        <translation>Site book</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="210"/>
        <source>Книга об`єктів…</source>
        <translation>Site book…</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="211"/>
        <source>Пошук:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="212"/>
        <source>об`єкт, IMEI, назва, адреса</source>
        <translation>object, IMEI, name, address</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="213"/>
        <source>Імпорт файлів…</source>
        <translation>Import files…</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="214"/>
        <source>Записувати операції в книгу</source>
        <translation>Record operations in the book</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="215"/>
        <source>Журнал: читати лише нові події</source>
        <translation>Journal: read only new events</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="216"/>
        <source>Порівняти дві</source>
        <translation>Compare two</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="217"/>
        <source>Відкрити в редакторі</source>
        <translation>Open in the editor</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="218"/>
        <source>Від дати:</source>
        <translation>From date:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="219"/>
        <source>Експорт .zlg…</source>
        <translation>Export .zlg…</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="220"/>
        <source>Назва:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="221"/>
        <source>Адреса:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="222"/>
        <source>Примітка:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="223"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="224"/>
        <source>Історія конфігурацій</source>
        <translation>Configuration history</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="225"/>
        <source>Архів журналу</source>
        <translation>Journal archive</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="226"/>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="229"/>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="232"/>
        <source>Об`єкт</source>
        <translation>Object</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="227"/>
        <source>Дії</source>
        <translation>Activity</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp"/>
        <source>Черга</source>
        <translation>Queue</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp"/>
        <source>без IMEI і MAC: %1</source>
        <translation>no IMEI or MAC: %1</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="228"/>
        <source>Назва</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="229"/>
        <source>Адреса</source>
        <translation>Address</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="229"/>
        <source>Востаннє</source>
        <translation>Last seen</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="230"/>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="233"/>
        <source>Коли</source>
        <translation>When</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="230"/>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="233"/>
        <source>Операція</source>
        <translation>Operation</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="230"/>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="233"/>
        <source>Хто</source>
        <translation>Who</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="231"/>
        <source>Розділи</source>
        <translation>Sections</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="231"/>
        <source>Запис у приладі</source>
        <translation>Panel&apos;s write stamp</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="232"/>
        <source>Дата/Час</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="232"/>
        <source>Подія</source>
        <translation>Event</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="232"/>
        <source>Група</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="232"/>
        <source>Зон/Кор</source>
        <translation>Zone/User</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="233"/>
        <source>Результат</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="233"/>
        <source>Деталі</source>
        <translation>Details</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="234"/>
        <source>Налаштування</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="234"/>
        <source>Було</source>
        <translation>Before</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="234"/>
        <source>Стало</source>
        <translation>After</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="245"/>
        <source>Прилади</source>
        <translation>Panels</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="247"/>
        <source>Відмінності</source>
        <translation>Differences</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="261"/>
        <source>Книга: %1</source>
        <translation>Book: %1</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="352"/>
        <source>Виберіть у історії дві конфігурації.</source>
        <translation>Choose two configurations in the history.</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="376"/>
        <source>Відмінностей між %1 і %2: %3</source>
        <translation>Differences between %1 and %2: %3</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="444"/>
        <source>%1: конфігурація %2</source>
        <translation>%1: configuration %2</translation>
    </message>
    <message>
        <location filename="../src/app/dialogs/SiteBookWindow.cpp" line="446"/>
        <source>%1: нових подій %2 з %3</source>
        <translation>%1: %2 of %3 events new</translation>
    </message>
</context>
<context>
    <name>quorin::app::editor::FieldCheck</name>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="41"/>
        <source>Порт: число від 0 до 65535</source>
        <translation>Port: a number from 0 to 65535</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="45"/>
        <source>Порт: число від 0 до 65535 або нічого</source>
        <translation>Port: a number from 0 to 65535, or nothing</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="47"/>
        <source>Номер об&apos;єкта: 4 або 6 шістнадцяткових цифр (0-9, A-F)</source>
        <translation>Object number: 4 or 6 hexadecimal digits (0-9, A-F)</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="50"/>
        <source>Година: дві цифри, від 00 до 23</source>
        <translation>Hour: two digits, 00 to 23</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="52"/>
        <source>Хвилина: дві цифри, від 00 до 59</source>
        <translation>Minute: two digits, 00 to 59</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="54"/>
        <source>Код події Contact ID: 4 шістнадцяткові цифри (0-9, A-F)</source>
        <translation>Contact ID event code: 4 hexadecimal digits (0-9, A-F)</translation>
    </message>
    <message>
        <location filename="../src/app/editor/FieldCheck.cpp" line="107"/>
        <source>Символ не прийнято, у полі лишилось: %1</source>
        <translation>Character refused, the field kept: %1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="uk_UA">
<context>
    <name>quorin::app::DialogPrompter</name>
    <message>
        <location filename="../src/app/Prompter.cpp" line="49"/>
        <source>Так</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../src/app/Prompter.cpp" line="53"/>
        <source>Ні</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>quorin::app::ConfigTree</name>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="106"/>
        <source>Конфігурація</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="107"/>
        <source>Зони</source>
        <translation>Zones</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="108"/>
        <source>Групи</source>
        <translation>Groups</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="109"/>
        <source>Виходи</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="110"/>
        <source>Доступ</source>
        <translation>Access</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="111"/>
        <source>Користувачі</source>
        <translation>Users</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="112"/>
        <source>Комунікатор</source>
        <translation>Communicator</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="113"/>
        <source>Автономний</source>
        <translation>Notification</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="114"/>
        <source>Додатково</source>
        <translation>Additionally</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="115"/>
        <source>Безпровідка</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="116"/>
        <source>Розширювачі</source>
        <translation>Extenders</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="117"/>
        <source>Розклади</source>
        <translation>Schedules</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="118"/>
        <source>Інше</source>
        <translation>Other</translation>
    </message>
    <message>
        <location filename="../src/app/ConfigTree.cpp" line="119"/>
        <source>КНС</source>
        <translation>GTC</translation>
    </message>
</context>
<context>
    <name>quorin::app::FirmwarePage</name>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="273"/>
        <source>Тільки для QUORIN-64! Після натискання кнопки відбудеться оновлення вбудованої
програми контролера ППК. Не переривайте запис!</source>
        <translation>Only for QUORIN-64! Pressing the button updates the built-in
program of the control panel. Do not interrupt the writing!</translation>
    </message>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="275"/>
        <source>Прошити</source>
        <translation>Flash</translation>
    </message>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="276"/>
        <source>Сторінка</source>
        <translation>Page</translation>
    </message>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="277"/>
        <source>Блок</source>
        <translation>Block</translation>
    </message>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="278"/>
        <source>Загалом</source>
        <translation>Overall</translation>
    </message>
    <message>
        <location filename="../src/app/FirmwarePage.cpp" line="282"/>
        <source>Вбудована прошивка QUORIN-64: версія %1</source>
        <translation>Built-in QUORIN-64 firmware: version %1</translation>
    </message>
</context>
<context>
    <name>quorin::app::JournalPage</name>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="274"/>
        <source>Експорт журналу</source>
        <translation>Export the journal</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="290"/>
        <source>Журнал експортовано</source>
        <translation>The journal was exported</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="363"/>
        <source>Роздільник CSV:</source>
        <translation>CSV separator:</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="364"/>
        <source>кома ( , )</source>
        <translation>comma ( , )</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="365"/>
        <source>крапка з комою ( ; )</source>
        <translation>semicolon ( ; )</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="300"/>
        <source>Фільтр подій</source>
        <translation>Event filter</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="302"/>
        <source>1-Тривоги</source>
        <translation>1-Alarms</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="302"/>
        <source>2-Спостереж.</source>
        <translation>2-Supervisory</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="303"/>
        <source>3-Несправн.</source>
        <translation>3-Troubles</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="303"/>
        <source>4-Знім./Пост.</source>
        <translation>4-Open/Close</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="304"/>
        <source>5-Обходи</source>
        <translation>5-Disables</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="304"/>
        <source>6-Тестові</source>
        <translation>6-Test/Misc</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="307"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="308"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="309"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="310"/>
        <source>Експорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <location filename="../src/app/JournalPage.cpp" line="311"/>
        <source>Пошук у журналі</source>
        <translation>Search the journal</translation>
    </message>
</context>
<context>
    <name>quorin::app::LinkControls</name>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="120"/>
        <source>Канал програмування</source>
        <translation>Programming channel</translation>
    </message>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="121"/>
        <source>Оновити порти</source>
        <translation>Update list</translation>
    </message>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="122"/>
        <source>Локальна адреса</source>
        <translation>Local Address</translation>
    </message>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="123"/>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="124"/>
        <source>Натисніть для перегляду ІР-адреси</source>
        <translation>Click to view the IP address</translation>
    </message>
    <message>
        <location filename="../src/app/LinkControls.cpp" line="233"/>
        <source>Сервер відключено</source>
        <translation>Server is off</translation>
    </message>
</context>
<context>
    <name>quorin::app::MainPage</name>
    <message>
        <location filename="../src/app/MainPage.cpp" line="244"/>
        <source>Пароль інсталятора</source>
        <translation>Installer password</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="245"/>
        <source>Конфігурація</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="246"/>
        <source>Новий</source>
        <translation>New</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="247"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="248"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="249"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="250"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="251"/>
        <source>Калькулятор</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="252"/>
        <source>Прилад</source>
        <translation>Device</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="253"/>
        <source>Оформлення</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="254"/>
        <source>Розширений</source>
        <translation>Extended</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="255"/>
        <source>Колір змінених опцій</source>
        <translation>Change color</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="257"/>
        <source>QUORIN Studio: читання, редагування та запис конфігурації приладів QUORIN-64, журнал подій, моніторинг, оновлення програмного забезпечення.</source>
        <translation>QUORIN Studio: reading, editing and writing the configuration of QUORIN-64 panels, event journal, monitoring, firmware update.</translation>
    </message>
    <message>
        <location filename="../src/app/MainPage.cpp" line="295"/>
        <source>Дата/Час: </source>
        <translation>Date/Time: </translation>
    </message>
</context>
<context>
    <name>quorin::app::MainWindow</name>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="482"/>
        <source>Головна       </source>
        <translation>MAIN          </translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="483"/>
        <source>Конфігурація</source>
        <translation>Config           </translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="484"/>
        <source>Журнал        </source>
        <translation>Jurnal           </translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="485"/>
        <source>Моніторинг</source>
        <translation>Monitoring  </translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="488"/>
        <source>ЖУРНАЛ ПОДІЙ</source>
        <translation>EVENT LOG</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="489"/>
        <source>МОНІТОРИНГ</source>
        <translation>MONITORING</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="490"/>
        <source>ОНОВЛЕННЯ ПРОГРАМНОГО ЗАБЕЗПЕЧЕННЯ</source>
        <translation>FIRMWARE UPDATE</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="493"/>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="494"/>
        <source>Новий</source>
        <translation>New</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="495"/>
        <source>Відкрити</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="496"/>
        <source>Зберегти</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="497"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="498"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="499"/>
        <source>Вийти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="500"/>
        <source>Інструменти</source>
        <translation>Tools</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="501"/>
        <source>Перевірка TCP/IP, показати адресу</source>
        <translation>TCP/IP check, show address</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="502"/>
        <source>Показати локальні IP</source>
        <translation>Show local IPs</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="503"/>
        <source>Версія BootLoader QUORIN</source>
        <translation>BootLoader version QUORIN</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="504"/>
        <source>Версія студії в конфігурації</source>
        <translation>Studio version in configuration</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="505"/>
        <source>Встановити Дату та Час</source>
        <translation>Set Date and Time</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="506"/>
        <source>Таблиця кодів Contact ID</source>
        <translation>Contact ID table</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="507"/>
        <source>Папка з програмою</source>
        <translation>Folder with program</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="508"/>
        <source>Калькулятор</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="509"/>
        <source>Блокнот</source>
        <translation>Notebook</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="510"/>
        <source>Оновити список портів</source>
        <translation>Update the list of ports</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="511"/>
        <source>Диспетчер пристроїв</source>
        <translation>Device Manager</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="512"/>
        <source>Диспетчер задач</source>
        <translation>Task Manager</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="513"/>
        <source>Завантаження</source>
        <translation>Download</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="514"/>
        <source>Панель керування</source>
        <translation>Control panel</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="515"/>
        <source>Екранна клавіатура</source>
        <translation>On-screen keyboard</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="516"/>
        <source>Допомога</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="517"/>
        <source>Про програму</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="860"/>
        <source>Дійсно бажаєте вийти?</source>
        <translation>Are you sure?</translation>
    </message>
</context>
<context>
    <name>quorin::app::MonitorPage</name>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="357"/>
        <source>Стан застарів: прилад не відповідає</source>
        <translation>State is old: the panel does not answer</translation>
    </message>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="358"/>
        <source>Живлення та зв`язок</source>
        <translation>Power and communication</translation>
    </message>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="359"/>
        <source>Виходи</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="360"/>
        <source>Групи</source>
        <translation>Groups</translation>
    </message>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="361"/>
        <source>Несправності</source>
        <translation>Faults</translation>
    </message>
    <message>
        <location filename="../src/app/MonitorPage.cpp" line="362"/>
        <source>Зони</source>
        <translation>Zones</translation>
    </message>
</context>
<context>
    <name>quorin::app::PageStack</name>
    <message>
        <location filename="../src/app/PageStack.cpp" line="86"/>
        <source>КОНФІГУРАЦІЯ</source>
        <translation>CONFIGURATION</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="87"/>
        <location filename="../src/app/PageStack.cpp" line="106"/>
        <source>ЗОНИ</source>
        <translation>ZONES</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="88"/>
        <location filename="../src/app/PageStack.cpp" line="107"/>
        <source>ГРУПИ ОХОРОНИ</source>
        <translation>PROTECTION GROUPS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="89"/>
        <location filename="../src/app/PageStack.cpp" line="108"/>
        <source>ВИХОДИ</source>
        <translation>OUTPUTS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="91"/>
        <source>ДОСТУП ТА ПРИСТРОЇ КЕРУВАННЯ</source>
        <translation>ACCESS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="93"/>
        <location filename="../src/app/PageStack.cpp" line="109"/>
        <source>КОРИСТУВАЧІ (паролі, брелоки, таймери і т.п.)</source>
        <translation>USERS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="94"/>
        <source>КОМУНІКАТОР</source>
        <translation>COMMUNICATOR</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="95"/>
        <source>Налаштування передачі на ПЦН</source>
        <translation>Setting up transmission to the CMS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="96"/>
        <location filename="../src/app/PageStack.cpp" line="111"/>
        <source>ОПОВІЩЕННЯ КОРИСТУВАЧІВ</source>
        <translation>NOTICE TO USERS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="97"/>
        <source>ДОДАТКОВО</source>
        <translation>ADDITIONALLY</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="98"/>
        <location filename="../src/app/PageStack.cpp" line="112"/>
        <source>БЕЗПРОВІДКА</source>
        <translation>WIRELESS ALARM</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="100"/>
        <location filename="../src/app/PageStack.cpp" line="113"/>
        <source>РОЗШИРЕННЯ ПРОВІДНИХ КАНАЛІВ</source>
        <translation>EXPANSION OF LEADING CHANNELS</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="101"/>
        <location filename="../src/app/PageStack.cpp" line="115"/>
        <source>РОЗКЛАДИ</source>
        <translation>SCHEDULES</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="102"/>
        <source>ІНШЕ</source>
        <translation>OTHER</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="103"/>
        <source>КОНТРОЛЬ НЕСЕННЯ СЛУЖБИ</source>
        <translation>GUARD TOUR CONTROL</translation>
    </message>
    <message>
        <location filename="../src/app/PageStack.cpp" line="104"/>
        <source>ПОДІЇ ЯКІ СТВОРЮЮТЬ КАНАЛИ</source>
        <translation>EVENTS THAT CREATE CHANNELS</translation>
    </message>
</context>
<context>
    <name>quorin::app::RemoteReadWindow</name>
    <message>
        <location filename="../src/app/RemoteReadWindow.cpp" line="54"/>
        <source>Читання журналу</source>
        <translation>Reading a journal</translation>
    </message>
    <message>
        <location filename="../src/app/RemoteReadWindow.cpp" line="55"/>
        <source>Зупинити</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>quorin::app::ServiceControls</name>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="176"/>
        <source>Встановити Дату/Час</source>
        <translation>Set Date/Time</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="177"/>
        <source>Струм (опір) зон</source>
        <translation>Zone current (resistance)</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="178"/>
        <source>Зона</source>
        <translation>Zone</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="179"/>
        <source>Опір</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="180"/>
        <source>Встановити</source>
        <translation>Set</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="196"/>
        <source>Прочитати</source>
        <translation>Read</translation>
    </message>
    <message>
        <location filename="../src/app/ServiceControls.cpp" line="197"/>
        <source>Записати</source>
        <translation>Write</translation>
    </message>
</context>
<context>
    <name>quorin::app::EditorLock</name>
    <message>
        <source>Триває читання конфігурації.</source>
        <translation>Reading the configuration.</translation>
    </message>
    <message>
        <source>Триває запис конфігурації.</source>
        <translation>Writing the configuration.</translation>
    </message>
    <message>
        <source>Триває очищення пам`яті панелі.</source>
        <translation>Clearing the panel's memory.</translation>
    </message>
    <message>
        <source>Редагування недоступне, доки операція не завершиться.</source>
        <translation>The editor is read-only until the operation ends.</translation>
    </message>
</context>
</TS>

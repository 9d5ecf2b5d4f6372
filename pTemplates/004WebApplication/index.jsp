<%@ page contentType="text/html; charset=UTF-8" %>
<html>
	<head>
		<title>[$PROJECTNAME]</title>
	</head>
	<body>
		<h1>[$PROJECTNAME]</h1>
		<p>[$PROJECTDESCRIPTION]</p>
		<p>Server time: <%= new java.util.Date() %></p>
	</body>
</html>
